/*
 * Finds the first cell rule that a session or a free text would break at a slot, and resolves
 * which teacher, group or room a session really has. Each owner's pattern is copied into a Rejilla
 * with its conditions applied, and the cells are then tested from the gravest kind of problem to
 * the lightest, so one code stands for the worst finding. The tables and grids are only read here,
 * and they have to be loaded and agree with each other beforehand.
 */
#include "generation/ComprobarCeldas.h"

#include "generation/PruebasColocacion.h"

#include "core/Estructura.h"
#include "core/Medidas.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include <algorithm>
#include <cstring>

namespace {

// The first set index of the list that is a record of tabla; Ninguno when none.
std::int32_t primeraFijada(const std::vector<Entidad> &tabla, std::initializer_list<std::int32_t> indices)
{
    // The order of the list is the order of preference: an earlier index wins whenever it names a
    // valid record.
    for (const std::int32_t i : indices)
        if (EntidadValida(tabla, i))
            return i;
    return Ninguno;
}

// An owner's pattern with its conditions written in, and its grid.
struct Rejilla
{
    // Null when there is no owner, and then every test below answers false.
    const Entidad *entidad = nullptr;
    const Ocupacion *ocupacion = nullptr;
    // Left unset when there is no owner, which is why the tests look at entidad first.
    char cuad[TamCuad];

    // The index must be Ninguno or a valid record of tabla, as primeraFijada returns it; it is not
    // checked again here.
    Rejilla(const std::vector<Entidad> &tabla, const std::vector<Ocupacion> &rejillas, std::int32_t i)
    {
        if (i == Ninguno)
            return;
        entidad = &tabla[std::size_t(i)];
        // An entity with no grid keeps its pattern tests, but incumple is false for it.
        if (std::size_t(i) < rejillas.size())
            ocupacion = &rejillas[std::size_t(i)];
        // The conditions are written into a copy, so the entity's own pattern stays as it was.
        std::memcpy(cuad, entidad->Cuad, TamCuad);
        AplicarPref(cuad, entidad->Pref, true);
    }
    bool en(int x, bool (*es)(char)) const { return entidad && x >= 0 && x < TamCuad && es(cuad[x]); }
    bool incumple(int x) const
    {
        return entidad && ocupacion && ocupacion->capas() > 0 && x >= 0 && x < TamCuad
            && IncumplePref(*ocupacion, entidad->Pref, x, 'p') > 0;
    }
};

// A cell is prohibited at 'x' and above, undesired at 'p'.
bool esProhibida(char c)
{
    return c >= 'x';
}
bool noPreferida(char c)
{
    // An exact match, unlike the open range of esProhibida: a letter between the two, such as 'q',
    // is neither.
    return c == 'p';
}

std::int32_t grupoDe(const Sesion &s)
{
    return primeraFijada(Grupos, {s.GrupoReasignado, s.Grupo});
}
// Takes the chosen teacher whenever the first two are not valid records. ProfSesion is stricter
// and does so only when the assigned one is Indeterminado.
std::int32_t profDe(const Sesion &s)
{
    return primeraFijada(Profes, {s.ProfReasignado, s.Prof, s.ProfElegido});
}
std::int32_t aulaDe(const Sesion &s)
{
    return primeraFijada(Aulas, {s.AulaReasignada, s.Aula, s.AulaElegida});
}

std::int32_t delTexto(const std::vector<Entidad> &tabla, std::int32_t i)
{
    return primeraFijada(tabla, {i});
}

} // namespace

// Three passes over the session's cells: prohibited cells, broken conditions, undesired cells. If
// the group's cell 10 is 'p' and the teacher's cell 11 is 'x', the answer is CeldaProhibidaProf,
// although the undesired cell comes first. Within one cell the order is group, teacher, room,
// class line.
int ComprobarCeldaPref(const Sesion &sesion, int slot)
{
    if (sesion.Asig == Ninguno)
        return CeldaCorrecta;
    const Asig *asig = ObtenerAsig(sesion.Asig);
    // Filled only when the class line exists; materiaEs checks that before reading it.
    char materia[TamCuad];
    if (asig) {
        std::memcpy(materia, asig->Cuad, TamCuad);
        FundirPref(materia, asig->Pref, 0);
    }
    const Rejilla grupo(Grupos, OcupacionGrupos, grupoDe(sesion));
    const Rejilla prof(Profes, OcupacionProfes, profDe(sesion));
    const Rejilla aula(Aulas, OcupacionAulas, aulaDe(sesion));

    const int a = InicioReferencia(sesion, slot);
    const int n = LongitudPrueba(sesion);
    // Cells outside the pattern count as neither prohibited nor undesired, so a session running
    // off the grid is not reported here.
    const auto materiaEs = [&](int x, bool (*es)(char)) { return asig && x >= 0 && x < TamCuad && es(materia[x]); };

    for (int x = a; x < a + n; ++x) {
        if (grupo.en(x, esProhibida))
            return CeldaProhibidaGrupo;
        if (prof.en(x, esProhibida))
            return CeldaProhibidaProf;
        if (aula.en(x, esProhibida))
            return CeldaProhibidaAula;
        if (materiaEs(x, esProhibida))
            return CeldaProhibidaAsig;
    }
    for (int x = a; x < a + n; ++x) {
        if (grupo.incumple(x))
            return CondicionGrupo;
        if (prof.incumple(x))
            return CondicionProf;
        if (aula.incumple(x))
            return CondicionAula;
        // The class line's conditions are weighed at the anchor, once.
        if (x == a && asig && IncumplePrefSesion(sesion, asig->Pref, a, 'p') > 0)
            return CondicionAsig;
    }
    for (int x = a; x < a + n; ++x) {
        if (grupo.en(x, noPreferida))
            return CeldaNoPreferidaGrupo;
        if (prof.en(x, noPreferida))
            return CeldaNoPreferidaProf;
        if (aula.en(x, noPreferida))
            return CeldaNoPreferidaAula;
        if (materiaEs(x, noPreferida))
            return CeldaNoPreferidaAsig;
    }
    return CeldaCorrecta;
}

// A text takes the single cell at slot, with no anchor or length to work out. There is no pass for
// broken conditions: they count only as far as AplicarPref wrote them into the copied pattern.
int ComprobarCeldaTexto(const TextoLibre &texto, int slot)
{
    const Rejilla grupo(Grupos, OcupacionGrupos, delTexto(Grupos, texto.Grupo));
    const Rejilla prof(Profes, OcupacionProfes, delTexto(Profes, texto.Prof));
    const Rejilla aula(Aulas, OcupacionAulas, delTexto(Aulas, texto.Aula));
    if (grupo.en(slot, esProhibida))
        return CeldaProhibidaGrupo;
    if (prof.en(slot, esProhibida))
        return CeldaProhibidaProf;
    if (aula.en(slot, esProhibida))
        return CeldaProhibidaAula;
    if (grupo.en(slot, noPreferida))
        return CeldaNoPreferidaGrupo;
    if (prof.en(slot, noPreferida))
        return CeldaNoPreferidaProf;
    if (aula.en(slot, noPreferida))
        return CeldaNoPreferidaAula;
    return CeldaCorrecta;
}

namespace {

// The reassigned entity, else the assigned one, else the chosen one of an
// entity still to be chosen.
int quienTiene(std::int32_t reasignado, std::int32_t asignado, std::int32_t elegido)
{
    if (IndiceValido(reasignado))
        return reasignado;
    if (IndiceValido(asignado))
        return asignado;
    // A chosen index counts only while the assigned one is still open; beside any other unset
    // value it is ignored.
    if (asignado == Indeterminado && IndiceValido(elegido))
        return elegido;
    // -1 and not Ninguno, unlike the helpers used for the cell tests.
    return -1;
}

} // namespace

int ProfSesion(const Sesion &sesion)
{
    return quienTiene(sesion.ProfReasignado, sesion.Prof, sesion.ProfElegido);
}

int GrupSesion(const Sesion &sesion)
{
    // Groups are never chosen.
    return quienTiene(sesion.GrupoReasignado, sesion.Grupo, Ninguno);
}

int AulaSesion(const Sesion &sesion)
{
    return quienTiene(sesion.AulaReasignada, sesion.Aula, sesion.AulaElegida);
}

// Steps back over the neighbouring sessions with the same connection and start as session i, and
// returns the index just before them, or -1 when they reach the first session. If sessions 4 to 7
// share both and 3 does not, i = 7 gives 3.
int SesionAnteriorGrupoFlex(int i)
{
    // An index of no session comes back unchanged.
    if (i < 0 || i > UltimaSesion || std::size_t(i) >= Sesiones.size())
        return i;
    const Sesion &s = Sesiones[std::size_t(i)];
    const Asig *asig = ObtenerAsig(s.Asig);
    const std::int32_t conexion = asig ? asig->NCON : Ninguno;
    const std::int32_t inicio = s.Inicio;
    --i;
    // Without a connection there is no run to skip, so the answer is simply i - 1.
    if (i < 0 || conexion == Ninguno)
        return i;
    while (i >= 0) {
        const Sesion &q = Sesiones[std::size_t(i)];
        const Asig *suya = q.Asig < Indeterminado ? ObtenerAsig(q.Asig) : nullptr;
        // The run ends at the first session that differs; a matching one further back is not
        // looked for.
        if (!suya || suya->NCON != conexion || q.Inicio != inicio)
            break;
        --i;
    }
    return i;
}
