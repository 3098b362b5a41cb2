#include "generation/Conflictos.h"

#include "generation/AulasDisponibles.h"
#include "generation/GenerationRun.h"
#include "generation/PiezasDelDia.h"
#include "generation/PruebasColocacion.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

int piezasAnillo(int s)
{
    int n = 0;
    RecorrerAnillo(s, [&](int, const Sesion &) { return ++n, true; });
    return n;
}

// A ring the search may not move: fixed by the user, or already moved in
// this attempt.
bool inamovible(std::int32_t s)
{
    return (Sesiones[std::size_t(s)].Flags & (FlagFijada | FlagMovida)) != 0;
}

// Judging only reads the grids: the const cells leave each grid's count of
// written layers alone.
const Ocupacion *rejillaDe(const std::vector<Ocupacion> &rejillas, std::int32_t i)
{
    return i == Ninguno ? nullptr : &rejillas[std::size_t(i)];
}

int entradas(ListaMover lista)
{
    const auto libre = std::ranges::find(lista, -1);
    return int(libre - lista.begin());
}

// What offering a ring to the list did, and whether offering the same piece
// again, the list untouched in between, would change nothing.
struct Oferta
{
    int anadida = 0;
    bool repetirNoCambia = true;
};

Oferta ofrecer(ListaMover lista, int sesion)
{
    if (sesion < 0 || !EsSesion(sesion))
        return {};
    // A ring of one piece is only ever itself and its own first piece: the
    // ring comparisons and the walk are spared for most rings in the way.
    const bool sola = Sesiones[std::size_t(sesion)].Siguiente == sesion;
    if (sola) {
        if (std::ranges::find(lista.first<10>(), sesion) != lista.first<10>().end())
            return {};
    } else {
        for (int i = 0; i < 10; ++i)
            if (lista[std::size_t(i)] >= 0 && MismoAnillo(lista[std::size_t(i)], sesion))
                return {};
    }
    const int libre = entradas(lista);
    if (libre >= MaxMover)
        return {};
    lista[std::size_t(libre)] = sola ? sesion : PrimeraPiezaAnillo(sesion);
    // Only the first ten entries are compared for repeats: a ring put in
    // past them goes in again while there is room after it.
    return {1, libre < 10 || libre + 1 >= MaxMover};
}

// Offers the rings in the way of one judgement to its list. The scans of a
// day meet a ring at each of its cells: the offers after the first that
// could change nothing are not made.
class Ofertas
{
public:
    Ofertas(ListaMover lista, bool primeraBasta) : m_lista(lista), m_primeraBasta(primeraBasta) {}

    // As AnadirAMover: 1 when the ring went into the list.
    int anadir(int sesion)
    {
        if (sesion == m_sinEfecto)
            return 0;
        const Oferta oferta = ofrecer(m_lista, sesion);
        m_sinEfecto = oferta.repetirNoCambia ? sesion : -1;
        return oferta.anadida;
    }
    // Whether offering sesion now is known to change nothing.
    bool sinEfecto(int sesion) const { return sesion == m_sinEfecto; }
    // Whether the judgement may end: the first ring in the way settles it,
    // and one is listed.
    bool bastan() const { return m_primeraBasta && m_lista[0] != -1; }

private:
    ListaMover m_lista;
    bool m_primeraBasta;
    int m_sinEfecto = -1;
};

// The stretches of a day between its cuts, as half-hour positions.
struct Tramos
{
    std::array<int, NumCortes + 2> limite{};
    int num = 0; // stretch j is [limite[j], limite[j + 1])

    Tramos()
    {
        const int n = 2 * NumHoras;
        limite[0] = 0;
        num = 1;
        for (int k = 0; k < NumCortes; ++k)
            if (Cortes[k] > 0 && 2 * Cortes[k] < n && 2 * Cortes[k] > limite[std::size_t(num - 1)])
                limite[std::size_t(num++)] = 2 * Cortes[k];
        limite[std::size_t(num)] = n;
    }
    int mayor() const
    {
        int m = 0;
        for (int j = 0; j < num; ++j)
            m = std::max(m, limite[std::size_t(j) + 1] - limite[std::size_t(j)]);
        return m;
    }
    int de(int pos) const
    {
        int j = 0;
        while (j + 1 < num && pos >= limite[std::size_t(j) + 1])
            ++j;
        return j;
    }
};

void escribirIncidencia(GenerationRun &run, const Sesion &p)
{
    QByteArray texto;
    if (p.NCON == Ninguno) {
        char descripcion[TamDescripcionSesion];
        DescribirSesion(p, descripcion);
        texto = "Compruebe si el profesor de la asignatura "
              + QByteArray(descripcion, qsizetype(strnlen(descripcion, sizeof descripcion))) + " es correcto.";
    } else {
        texto = TextoTraducido("SNoSufProfes", "No hay suficientes profesores para la conexi\xF3n") + ' '
              + QByteArray::number(p.NCON) + '.';
    }
    run.host().incidencias().anotar(p.Asig, texto);
}

// The teacher a room is taken for: the piece's own, or its chosen one.
std::int32_t profDeLaSala(const Sesion &p)
{
    return p.Prof == Indeterminado ? p.ProfElegido : p.Prof;
}

// Chooses the room of a piece whose room is to be chosen. False when none
// is free.
bool elegirAula(GenerationRun &run, int pi, int inicio, int longitud, int nivel)
{
    Sesion &p = Sesiones[std::size_t(pi)];
    run.borrarUsosAulas();
    std::array<std::int32_t, MaxAulasDisponibles> lista;
    // Only the entries handed back can hold a room: the rest of the list
    // stays empty, and scanning it for every candidate slot showed.
    const int escritas = AulasDisponibles(run, p, inicio, longitud, lista);
    const std::span<std::int32_t> candidatas(lista.data(), std::size_t(escritas));
    ContarUsoAulas(run, pi, candidatas);

    const char limite = nivel != 0 ? 'o' : 'p';
    const int fin = std::min(inicio + longitud, MaxSlots);
    for (std::int32_t &r : candidatas) {
        if (!IndiceValido(r))
            continue;
        const Entidad &aula = Aulas[std::size_t(r)];
        const Ocupacion &ocupacion = OcupacionAulas[std::size_t(r)];
        const int usos = std::min(CapacidadAula(aula.Cuad, inicio, longitud), ocupacion.capas());
        bool fuera = usos <= 0;
        for (int x = std::max(inicio, 0); x < fin && !fuera; ++x) {
            bool libre = false;
            for (int capa = 0; capa < usos && !libre; ++capa)
                libre = ocupacion.celda(capa, x) == -1;
            fuera = !libre || aula.Cuad[x] > limite;
        }
        if (fuera)
            r = -1;
    }

    const bool profFijo = IndiceValido(p.Prof);
    for (const std::int32_t r : candidatas)
        if (IndiceValido(r) && AuxAulas[std::size_t(r)].Prof == Ninguno) {
            const std::int32_t maximo = Aulas[std::size_t(r)].MAXALUM;
            run.ponerPlazasAula(r, maximo == 0 || !profFijo ? 29999 : maximo - AuxProfes[std::size_t(p.Prof)]);
        }

    // The rooms with places, in room order (only candidates have any).
    std::array<std::int32_t, MaxAulasDisponibles> orden;
    int n = 0;
    for (const std::int32_t r : candidatas)
        if (IndiceValido(r))
            orden[std::size_t(n++)] = r;
    std::sort(orden.begin(), orden.begin() + n);
    std::int32_t mejor = -1;
    std::int32_t mejorPlazas = 29999;
    std::int32_t mejorUso = 30000;
    for (int i = 0; i < n; ++i) {
        const std::int32_t r = orden[std::size_t(i)];
        if (i > 0 && r == orden[std::size_t(i) - 1])
            continue;
        const UsoAula &u = AuxAulas[std::size_t(r)];
        if (Aulas[std::size_t(r)].ID == Ninguno || u.PlazasLibres < 0 || u.PlazasLibres > 29999)
            continue;
        if (u.PlazasLibres <= mejorPlazas && u.Uso <= mejorUso) {
            mejor = r;
            mejorPlazas = u.PlazasLibres;
            mejorUso = u.Uso;
        }
    }

    const Asig *asig = ObtenerAsig(p.Asig);
    int textos = 0;
    for (int k = 0; asig && k < 5; ++k)
        textos += asig->AULA[k][0] != '\0';
    std::int32_t elegida = -1;
    for (const std::int32_t r : candidatas)
        if (IndiceValido(r) && Aulas[std::size_t(r)].ID != Ninguno
            && (textos > 1 || AuxAulas[std::size_t(r)].Uso <= mejorUso)) {
            elegida = r;
            break;
        }
    if (elegida < 0)
        elegida = mejor;
    if (elegida < 0)
        return false;

    const std::int32_t prof = profDeLaSala(p);
    run.ponerProfAula(elegida, prof);
    p.AulaElegida = elegida;
    // A piece's chosen teacher stands for its teacher only when that is to
    // be chosen: a piece with a teacher of its own keeps "none" there, and
    // would otherwise share the room of a piece without teacher.
    RecorrerAnillo(pi, [&](int, Sesion &q) {
        if (PiezaReal(q) && profDeLaSala(q) == prof && q.Columna == p.Columna)
            q.AulaElegida = elegida;
        return true;
    });
    return true;
}

} // namespace

int AnillosEquivalentes(int a, int b)
{
    if (a < 0 || b < 0 || !EsSesion(a) || !EsSesion(b))
        return 0;
    if (a == b)
        return 1;
    const Sesion &primeraA = Sesiones[std::size_t(a)];
    const Sesion &primeraB = Sesiones[std::size_t(b)];
    // Most rings are one piece: the walks below then compare just these two.
    if (primeraA.Siguiente == a && primeraB.Siguiente == b)
        return primeraA.Asig == primeraB.Asig && primeraA.Duracion == primeraB.Duracion ? 1 : 0;
    bool todas = true;
    RecorrerAnillo(a, [&](int, const Sesion &p) {
        bool hallada = false;
        RecorrerAnillo(b, [&](int, const Sesion &q) {
            hallada = q.Asig == p.Asig && q.Duracion == p.Duracion;
            return !hallada;
        });
        todas = hallada;
        return todas;
    });
    return todas ? 1 : 0;
}

int AnadirAMover(ListaMover lista, int sesion)
{
    return ofrecer(lista, sesion).anadida;
}

int ContarUsoAulas(GenerationRun &run, int pieza, std::span<const std::int32_t> candidatas)
{
    const Sesion &p = Sesiones[std::size_t(pieza)];
    if (p.Aula != Indeterminado)
        return 0;
    for (const std::int32_t s : run.cache.sesionesAsig(p.Asig)) {
        const Sesion &otra = Sesiones[std::size_t(s)];
        if (s != pieza && otra.Inicio >= 0 && IndiceValido(otra.AulaElegida)) {
            if (std::size_t(otra.AulaElegida) < AuxAulas.size())
                run.ponerUsoAula(otra.AulaElegida, 0);
            return 1;
        }
    }
    for (const std::int32_t r : candidatas)
        if (IndiceValido(r) && r < MaxAulas)
            run.ponerUsoAula(r, CeldasUsadasAula[std::size_t(r)]);
    return 1;
}

std::int32_t AnilloConMateria(const CacheGeneracion &cache, const Sesion &p, const Ocupacion &grupo, int capas,
                              int dia0)
{
    // Only rings whose mark may hold the subject for the group are walked.
    const std::uint64_t materia = CacheGeneracion::bitMateria(p.NomAsg, p.Grupo);
    std::int32_t anterior = -1;
    for (std::uint64_t tomadas = grupo.tomadasEntre(capas, dia0, 2 * NumHoras) & PosicionesDelPaso(PasoSlots());
         tomadas != 0; tomadas &= tomadas - 1) {
        const int y = std::countr_zero(tomadas);
        for (int capa = 0; capa < capas; ++capa) {
            const std::int32_t o = grupo.celda(capa, dia0 + y);
            if (!EsSesion(o) || o == anterior)
                continue;
            anterior = o;
            if ((cache.materiasAnillo(o) & materia) == 0)
                continue;
            const Sesion *misma = nullptr;
            RecorrerAnillo(o, [&](int, const Sesion &q) {
                if (PiezaReal(q) && q.NomAsg == p.NomAsg && q.Grupo == p.Grupo)
                    misma = &q;
                return misma == nullptr;
            });
            // The first ring found settles it: two of type G may share a day.
            if (misma)
                return p.TIPO == 'G' && misma->TIPO == 'G' ? -1 : o;
        }
    }
    return -1;
}

bool CeldaTomada(const Sesion &p, int slot)
{
    const int u = PasoSlots();
    const int inicio = slot + (p.Desplazamiento + p.Pieza) * u;
    const int longitud = LongitudPrueba(p);
    if (slot < 0 || inicio < 0 || inicio + longitud > SlotsSemana())
        return true;
    const Ocupacion *grupo = rejillaDe(OcupacionGrupos, GrupoEfectivo(p));
    const Ocupacion *prof = rejillaDe(OcupacionProfes, ProfEfectivo(p));
    const int capasGrupo = grupo ? std::min(grupo->capas(), NumMarcos) : 0;
    // The teacher's cell k clashes on the piece's own layer, as judged cell
    // by cell below, at the cells a whole number of steps into the day: with
    // a day of an even number of cells and a step of one or two, all of them
    // or none, as the start is.
    const int capaPropia = UsarBandas ? CapaDeBanda(p) : 0;
    const bool conProf = prof && capaPropia < std::min(prof->capas(), NumMarcos) && inicio % u == 0;
    for (int k = inicio; k < inicio + longitud; k += u) {
        for (int capa = 0; capa < capasGrupo; ++capa)
            if (EsSesion(grupo->celda(capa, k)))
                return true;
        if (conProf && EsSesion(prof->celda(capaPropia, k)))
            return true;
    }
    return false;
}

int ConflictosColocacion(GenerationRun &run, int pi, int slot, ListaMover lista, int nivel, bool primeraBasta)
{
    Sesion &p = Sesiones[std::size_t(pi)];
    const int u = PasoSlots();
    const int n = 2 * NumHoras;
    const int inicio = slot + (p.Desplazamiento + p.Pieza) * u;
    const int longitud = LongitudPrueba(p);
    if (slot < 0 || inicio < 0 || inicio >= SlotsSemana())
        return ConflictoDiaOCorte;
    const int dia0 = inicio - inicio % n;
    const int pos = inicio - dia0;

    const std::int32_t g = GrupoEfectivo(p);
    const std::int32_t t = ProfEfectivo(p);
    const std::int32_t r = AulaEfectiva(p);
    const Ocupacion *grupo = rejillaDe(OcupacionGrupos, g);
    const Ocupacion *prof = rejillaDe(OcupacionProfes, t);
    const Ocupacion *aula = rejillaDe(OcupacionAulas, r);
    const Asig *asig = ObtenerAsig(p.Asig);
    // The layers judged, fixed for the whole call: worked out once rather
    // than in the condition of every loop over a day.
    const int capasGrupo = grupo ? std::min(grupo->capas(), NumMarcos) : 0;
    const int capasProf = prof ? std::min(prof->capas(), NumMarcos) : 0;
    Ofertas ofertas(lista, primeraBasta);

    // 1. An equal ring already in the cell: moving it gains nothing. A ring
    // missing one of this ring's class lines and lengths from its mark is not
    // equal, and is not walked (a ring of every bit may hold any).
    const std::uint64_t lineas = run.cache.lineasAnillo(pi);
    const bool lineasConocidas = lineas != ~std::uint64_t(0);
    if (p.TIPO != 'G')
        for (const Ocupacion *o : {grupo, prof, aula}) {
            for (int capa = 0; o && capa < std::min(o->capas(), NumMarcos); ++capa) {
                const std::int32_t c = o->celda(capa, inicio);
                if (EsSesion(c) && Sesiones[std::size_t(c)].Pieza == p.Pieza
                    && (!lineasConocidas || (lineas & ~run.cache.lineasAnillo(c)) == 0)
                    && AnillosEquivalentes(pi, c))
                    return ConflictoEquivalente;
            }
        }

    // 2. Within the day, and not across a cut unless longer than any stretch.
    const Tramos tramos;
    // The piece's day starts past the ring's start: the ring starts on an
    // earlier day.
    if (pos + longitud > n || dia0 > slot)
        return ConflictoDiaOCorte;
    if (longitud <= tramos.mayor())
        for (int j = 1; j < tramos.num; ++j)
            if (pos < tramos.limite[std::size_t(j)] && tramos.limite[std::size_t(j)] < pos + longitud)
                return ConflictoDiaOCorte;

    // 3. A teacher changes building only at a cut.
    if (run.ajustes.EdificioSoloCortes && asig && asig->EDIFICIO != 0 && IndiceValido(p.Prof)
        && !IndiceValido(p.ProfReasignado) && prof) {
        const int j = tramos.de(pos);
        for (int y = tramos.limite[std::size_t(j)]; y < tramos.limite[std::size_t(j) + 1]; y += u) {
            const std::int32_t o = prof->celda(0, dia0 + y);
            if (!EsSesion(o))
                continue;
            bool otroEdificio = false;
            RecorrerAnillo(o, [&](int, const Sesion &q) {
                otroEdificio = ProfEfectivo(q) == t && q.Edificio != 0 && q.Edificio != asig->EDIFICIO;
                return !otroEdificio;
            });
            if (otroEdificio) {
                if (inamovible(o))
                    return ConflictoFijada;
                ofertas.anadir(o);
            }
        }
    }

    // 4. One session of a subject a day for a group.
    if (grupo && p.TIPO != 'B')
        if (const std::int32_t o = AnilloConMateria(run.cache, p, *grupo, capasGrupo, dia0); o >= 0) {
            if (inamovible(o))
                return ConflictoFijada;
            ofertas.anadir(o);
        }
    if (ofertas.bastan())
        return entradas(lista);

    // 5. Cell by cell: group, teacher and room.
    int horasLiberadas = 0;
    const int capaPropia = UsarBandas ? CapaDeBanda(p) : 0;
    const Entidad *profesor = t != Ninguno ? &Profes[std::size_t(t)] : nullptr;
    const bool maximoDiario = p.TIPO != 'G' && profesor && profesor->MAXHDIA > 0;
    PiezasDelDia &diaProf = run.diaProfesor;
    const int ultima = inicio + ((longitud - 1) / u) * u;
    // The room's uses over the piece's cells, the same at every cell: worked
    // out at the first cell that reaches the room.
    int usos = -1;
    for (int k = inicio; k < inicio + longitud; k += u) {
        for (int capa = 0; capa < capasGrupo; ++capa) {
            const std::int32_t o = grupo->celda(capa, k);
            if (!EsSesion(o))
                continue;
            if (inamovible(o))
                return ConflictoFijada;
            ofertas.anadir(o);
        }
        if (ofertas.bastan())
            return entradas(lista);

        if (prof) {
            diaProf.leer(*prof, capasProf, dia0, n, u, capaPropia, maximoDiario);
            const int posicion = k - dia0; // the piece ends within its day
            for (const PiezasDelDia::Pieza &e : diaProf.piezas()) {
                const std::int32_t o = e.sesion;
                // A ring offered just before was movable then and is now:
                // offered again, it would add nothing.
                if (ofertas.sinEfecto(o))
                    continue;
                // The piece holding cell k itself clashes too, wherever it
                // starts. Within one time frame a piece overlaps by starting
                // at the same position.
                const bool enCelda = e.celda == k && e.capa == capaPropia;
                if (!enCelda && (e.porHoras ? !SolapanHoras(p, Sesiones[std::size_t(o)], k) : e.posicion != posicion))
                    continue;
                if (inamovible(o))
                    return ConflictoFijada;
                if (ofertas.anadir(o) && Sesiones[std::size_t(o)].TIPO != 'G')
                    horasLiberadas += Sesiones[std::size_t(o)].Duracion;
            }
            if (ofertas.bastan())
                return entradas(lista);
        } else if (k == ultima && p.Prof == Indeterminado) {
            escribirIncidencia(run, p);
            return ConflictoSinProfesor;
        }

        if (aula) {
            if (usos < 0)
                usos = CapacidadAula(Aulas[std::size_t(r)].Cuad, inicio, longitud);
            if (!UsarBandas) {
                if (usos <= 0)
                    return ConflictoFijada;
                bool llena = true;
                bool todasFijas = true;
                int elegida = -1;
                int menosPiezas = 10;
                int primeraMovible = -1;
                for (int capa = 0; capa < std::min(usos, aula->capas()) && llena; ++capa) {
                    const std::int32_t o = aula->celda(capa, k);
                    if (!EsSesion(o)) {
                        llena = false;
                        continue;
                    }
                    if (inamovible(o))
                        continue;
                    todasFijas = false;
                    if (primeraMovible < 0)
                        primeraMovible = o;
                    if (const int piezas = piezasAnillo(o); piezas < menosPiezas) {
                        menosPiezas = piezas;
                        elegida = o;
                    }
                }
                if (llena && todasFijas)
                    return ConflictoFijada;
                if (llena)
                    ofertas.anadir(elegida >= 0 ? elegida : primeraMovible);
            } else {
                // Two time frames: every use of the day that overlaps k in
                // time, as many times as it is met.
                std::array<std::int32_t, 100> solapadas;
                int m = 0;
                for (int y = 0; y < n && m < int(solapadas.size()); y += u)
                    for (int capa = 0; capa < aula->capas() && m < int(solapadas.size()); ++capa) {
                        const std::int32_t o = aula->celda(capa, dia0 + y);
                        if (EsSesion(o) && SolapanHoras(p, Sesiones[std::size_t(o)], k))
                            solapadas[std::size_t(m++)] = o;
                    }
                if (m >= usos) {
                    for (int i = 0; i < m; ++i)
                        if (inamovible(solapadas[std::size_t(i)]))
                            return ConflictoFijada;
                    const int ofrecidas = std::max(2, usos - 1);
                    for (int i = 0; i < m && i < ofrecidas; ++i)
                        ofertas.anadir(solapadas[std::size_t(i)]);
                }
            }
        } else if (k == ultima && p.Aula == Indeterminado && !IndiceValido(p.AulaElegida)) {
            if (!elegirAula(run, pi, inicio, longitud, nivel))
                return ConflictoSinAula;
        }
        if (ofertas.bastan())
            return entradas(lista);
    }

    // 6. The teacher's hours that day, freeing what may move.
    if (maximoDiario) {
        const int maximo = 2 * profesor->MAXHDIA;
        diaProf.leer(*prof, capasProf, dia0, n, u, capaPropia, maximoDiario);
        const int cuenta = diaProf.celdasNoG();
        if (maximo < cuenta + longitud) {
            for (int capa = 0; capa < capasProf; ++capa)
                for (int x = dia0; x < dia0 + n; ++x) {
                    const std::int32_t o = prof->celda(capa, x);
                    if (!EsSesion(o) || inamovible(o) || Sesiones[std::size_t(o)].TIPO == 'G')
                        continue;
                    ofertas.anadir(o);
                    ++horasLiberadas;
                }
            if (maximo < cuenta + longitud - horasLiberadas)
                return ConflictoMaximoDiario;
        }
    }
    return entradas(lista);
}
