#include "solution/PonerSesion.h"

#include "solution/MarcoSoluc.h"
#include "solution/OrdenesCelda.h"
#include "solution/Soluc2.h"

#include "generationwindow/FormVerCambios.h"
#include "generationwindow/Lanzador.h"

#include "shell/MarcosTrabajo.h"
#include "shell/TextosIdioma.h"

#include "generation/Combinaciones.h"
#include "generation/ComprobarCambio.h"
#include "generation/GenerationRun.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Deshacer.h"
#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The displacement list of one placement; its first 20 entries are used.
constexpr int TamListaDesplazadas = 40;

// The first unplaced real session like s: of its class line, or of its
// connection when it has one; -1 when every one is placed.
int gemela(int s)
{
    const Sesion &sostenida = Sesiones[std::size_t(s)];
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion &p = Sesiones[std::size_t(i)];
        if (p.Inicio != -1 || p.Asig == Ninguno)
            continue;
        if (sostenida.NCON == Ninguno ? p.Asig == sostenida.Asig : p.NCON == sostenida.NCON)
            return i;
    }
    return -1;
}

bool lineasVacias(const TextoLibre &t)
{
    return std::all_of(std::begin(t.Lineas), std::end(t.Lineas), [](const char (&l)[26]) { return l[0] == '\0'; });
}

// The held text as a new record at slot, owned by the timetable the window
// shows alone; emptied again when it has no owner or nothing written.
void guardarTexto(TextoLibre &registro, int slot, const TMarcoSoluc &marco)
{
    registro = TextoAPoner;
    registro.Slot = std::int16_t(slot);
    registro.Prof = registro.Grupo = registro.Aula = Ninguno;
    const std::vector<Entidad> *tabla = marco.TablaEntidadActual();
    const int dueno = marco.Titular();
    if (tabla == &Profes)
        registro.Prof = dueno;
    else if (tabla == &Grupos)
        registro.Grupo = dueno;
    else if (tabla == &Aulas)
        registro.Aula = dueno;
    if ((registro.Prof == Ninguno && registro.Grupo == Ninguno && registro.Aula == Ninguno) || lineasVacias(registro)) {
        registro = {};
        registro.Prof = registro.Grupo = registro.Aula = Ninguno;
        registro.Slot = -1;
    }
}

using LineaProfesor = std::pair<std::int32_t, std::int32_t>;

// The class lines and chosen teachers of the ring of s.
std::set<LineaProfesor> elegidosAnillo(int s)
{
    std::set<LineaProfesor> elegidos;
    RecorrerAnillo(s, [&](int, const Sesion &p) {
        if (PiezaReal(p))
            elegidos.insert({p.Asig, p.ProfElegido});
        return true;
    });
    return elegidos;
}

// The teacher quota of a ring just placed: once for each class line and
// chosen teacher it holds, as opening a document counts. A teacher the
// check chose just now (not among those held before) was counted by that
// choice.
void tomarCupoAnillo(int s, const std::set<LineaProfesor> &antes)
{
    std::set<LineaProfesor> porContar = antes;
    RecorrerAnillo(s, [&](int i, const Sesion &p) {
        if (PiezaReal(p) && porContar.erase({p.Asig, p.ProfElegido}))
            TomarCupoProfesor(i);
        return true;
    });
}

// The teachers chosen for sessions and the groups counted for them in the
// teacher distribution rows, as they were before a check: the check
// chooses (and counts) a teacher for the held ring, and a change not made
// gives that choice back.
class RepartoGuardado
{
public:
    RepartoGuardado()
    {
        for (const AsigProf &fila : AsigProfs)
            m_grupos.push_back(std::to_array(fila.GruposDados));
        for (int i = 0; i <= UltimaSesion; ++i)
            m_elegidos.push_back(Sesiones[std::size_t(i)].ProfElegido);
    }
    void restaurar() const
    {
        for (std::size_t f = 0; f < m_grupos.size(); ++f)
            std::ranges::copy(m_grupos[f], AsigProfs[f].GruposDados);
        for (std::size_t i = 0; i < m_elegidos.size(); ++i)
            Sesiones[i].ProfElegido = m_elegidos[i];
    }

private:
    std::vector<std::array<std::uint8_t, sizeof AsigProf::GruposDados>> m_grupos;
    std::vector<std::int32_t> m_elegidos;
};

} // namespace

bool EmpezarColocacionMano()
{
    GenerationRun &run = RunGeneracion();
    if (!run.prepararLanzamiento())
        return false;
    EvaluarSolucion(run);
    LimpiarCombinaciones(run, 1);
    return true;
}

void TomarCupoProfesor(int s)
{
    if (std::uint8_t *grupos = CupoProfesor(s))
        ++*grupos;
}

int PonerSesion(int dia, int media)
{
    auto *marco = qobject_cast<TMarcoSoluc *>(MarcoSoluc.data());
    if (!marco || dia < 0 || dia >= NumDias || media < 0 || media >= 2 * NumHoras || SesionAPoner > UltimaSesion)
        return PonerSinSesion;
    const int slot = dia * NumHoras * 2 + media;
    if (SesionAPoner < 0 && TextoAPoner.Slot < 0)
        return PonerSinSesion;
    if (SesionAPoner >= 0 && Sesiones[std::size_t(SesionAPoner)].Inicio != -1) {
        const int otra = gemela(SesionAPoner);
        if (otra < 0) {
            Mensaje(TextoTraducido("STodasColoc", "Todas las sesiones id\xE9nticas a la editada\n o de la misma "
                                                  "conexi\xF3n est\xE1n colocadas"),
                    TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
            return PonerNadaQueHacer;
        }
        SesionAPoner = otra;
    }
    const int textoNuevo = SesionAPoner < 0 ? NuevoTextoLibre() : -1;
    if (SesionAPoner < 0 && textoNuevo < 0) {
        AvisarLimiteTextosLibres();
        return PonerRechazado;
    }
    if (SesionAPoner >= 0)
        RecorrerAnillo(SesionAPoner, [](int, Sesion &p) {
            p.AulaElegida = Ninguno;
            return true;
        });

    const std::set<LineaProfesor> elegidosAntes = SesionAPoner >= 0 ? elegidosAnillo(SesionAPoner) : std::set<LineaProfesor>{};
    std::array<std::int32_t, TamListaDesplazadas> lista;
    lista.fill(-1);
    std::int32_t abortar = 0, avisar = 0;
    int respuesta = PonerNadaQueHacer;
    const RepartoGuardado repartoAntes;
    {
        const BusyStatus trabajando(TextoTraducido("STrabajando", " - Trabajando . . ."));
        auto vista = std::make_unique<TFormVerCambios>(marco);
        FormVerCambios = vista.get();
        for (int i = 0; i <= UltimaSesion; ++i)
            Sesiones[std::size_t(i)].Flags &= FlagsDocumento | FlagCeldasAntiguas;
        ComprobarCambio(RunGeneracion(), vista->cambio, SesionAPoner, TextoAPoner, slot, abortar, avisar,
                        ListaMover(lista.data(), MaxMover));
        if (abortar)
            AnadirMensajeCambio(vista->cambio,
                                TextoTraducido("SImposibleColocar", "\xA1\xA1\xA1Imposible colocar la sesi\xF3n!!!"));
        if (abortar || avisar) {
            vista.release(); // VerCambios frees it
            respuesta = VerCambios(1);
        }
        FormVerCambios = nullptr;
    }
    if (abortar || respuesta == PonerRechazado) {
        repartoAntes.restaurar();
        return PonerRechazado;
    }

    const Combinacion &cambio = Combinaciones[RegistroTrabajo];
    for (int i = 0; i < std::min(cambio.NMovimientos, int(std::size(cambio.Movimientos))); ++i)
        if (cambio.Movimientos[i][0] >= 0)
            marco->AnotarDeshacer(cambio.Movimientos[i][0], -1, cambio.Movimientos[i][2], cambio.Movimientos[i][1]);
    ++NumPasos;
    for (int k = 0; k < MaxMover; ++k)
        if (lista[std::size_t(k)] >= 0)
            QuitarAnillo(lista[std::size_t(k)]);
    if (SesionAPoner >= 0) {
        ColocarAnillo(SesionAPoner, slot);
        tomarCupoAnillo(SesionAPoner, elegidosAntes);
        Modificado = 1;
    } else {
        guardarTexto(TextosLibres[std::size_t(textoNuevo)], slot, *marco);
    }
    return respuesta;
}

void AvisarLimiteTextosLibres()
{
    char aviso[TamTextoIdioma];
    FormatoIdioma(aviso, "SLimTextLib", "Se ha alcanzado el l\xEDmite de textos libres disponible (%d)",
                  MaxTextosLibres);
    Mensaje(aviso, TituloAtencion, MB_OK | MB_ICONSTOP);
}

void AnotarMovimientoMano(std::int32_t sesion, std::int32_t nuevo, std::int32_t anterior)
{
    Combinacion &c = Combinaciones[RegistroTrabajo];
    if (c.NMovimientos >= 0 && c.NMovimientos < int(std::size(c.Movimientos))) {
        auto &m = c.Movimientos[c.NMovimientos++];
        m[0] = sesion;
        m[1] = nuevo;
        m[2] = anterior;
    }
}

void TomarCupoAnillo(int s)
{
    std::set<std::pair<std::int32_t, std::int32_t>> contadas;
    RecorrerAnillo(s, [&](int i, const Sesion &p) {
        if (PiezaReal(p) && contadas.insert({p.Asig, p.ProfElegido}).second)
            TomarCupoProfesor(i);
        return true;
    });
}
