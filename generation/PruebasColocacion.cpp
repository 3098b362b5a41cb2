/*
 * Judges whether a piece may start at a slot, by marks and conditions, by gaps and half-hours, by
 * the teacher's daily hours and by the group's subject weights. The tests read the occupation
 * grids and place nothing; 0 refuses, and another number accepts. Each turns the slot into the
 * piece's reference start and looks at the day holding it, with week totals where needed. Level 0
 * switches off the contiguity, hours and weight tests, while for preferences the level chooses how
 * strict the marks are. The run also holds cached figures that the hours test fills as it goes.
 */
#include "generation/PruebasColocacion.h"

#include "generation/GenerationRun.h"
#include "generation/PiezasDelDia.h"

#include "core/Estructura.h"
#include "core/Medidas.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

namespace {

// A cell is half an hour, so a day of 14 hours has 28 cells.
int celdasDia()
{
    return 2 * NumHoras;
}

// With 28 cells a day, cell 37 gives 37 - 9 = 28, the start of the second day. The cell must not
// be negative, because the remainder would be negative too.
int inicioDia(int x)
{
    return x - x % celdasDia();
}

// The owner a test judges: the reassigned one, else the assigned one, else
// the chosen one when the assigned one is still to be chosen.
std::int32_t propietario(std::int32_t reasignado, std::int32_t asignado, std::int32_t elegido)
{
    if (IndiceValido(reasignado))
        return reasignado;
    // An assigned value that is not a valid index is passed on as it is; enUso turns it away
    // later.
    return asignado == Indeterminado ? elegido : asignado;
}

// The record of a valid index below the table's count whose record is in use.
const Entidad *enUso(const std::vector<Entidad> &tabla, int cuenta, std::int32_t i)
{
    if (!IndiceValido(i) || i >= cuenta || std::size_t(i) >= tabla.size())
        return nullptr;
    const Entidad &e = tabla[std::size_t(i)];
    return e.ID == Ninguno ? nullptr : &e;
}

const Ocupacion *rejilla(const std::vector<Ocupacion> &rejillas, std::int32_t i)
{
    // A grid without layers counts as missing, so callers holding a pointer may read layer 0.
    if (!IndiceValido(i) || std::size_t(i) >= rejillas.size() || rejillas[std::size_t(i)].capas() == 0)
        return nullptr;
    return &rejillas[std::size_t(i)];
}

bool sinCondiciones(const char (&pref)[TamPref])
{
    return pref[0] == '\0';
}

// The cells a piece takes from its reference start: on that day only, as
// placement keeps them.
struct Celdas
{
    int desde = 0;
    int hasta = 0; // past the last
};

Celdas celdasPieza(const Sesion &p, int slot)
{
    // A reference start outside the week gives an empty range, which the callers take as a refusal
    // or a block.
    const int ref = InicioReferencia(p, slot);
    if (ref < 0 || ref >= SlotsSemana())
        return {};
    // Cut at the end of the day: with 28 cells a day, a piece of 4 cells from cell 26 takes 26 and
    // 27 only.
    return {ref, std::min(ref + LongitudPrueba(p), inicioDia(ref) + celdasDia())};
}

std::int32_t profDeLaPieza(const Sesion &p)
{
    return propietario(p.ProfReasignado, p.Prof, p.ProfElegido);
}

int peso(std::int32_t nomAsg)
{
    if (nomAsg < 0 || nomAsg >= int(NomAsgs.size()))
        return 0;
    return std::int8_t(NomAsgs[std::size_t(nomAsg)].POND);
}

int pesoEnCelda(std::int32_t s)
{
    if (s < 0 || s >= int(Sesiones.size()))
        return 0;
    return peso(Sesiones[std::size_t(s)].NomAsg);
}

// A grid of marks a piece answers to: the entity, its grid and its marks.
struct EntidadMarcas
{
    const Entidad *entidad;
    const Ocupacion *ocupacion;
    const RejillaCuad *cuad;
};
struct MarcasPieza
{
    const RejillaCuad *cuadAsig = nullptr;
    std::array<EntidadMarcas, 3> entidades{};
    int nEntidades = 0;
};

// The class line's marks, then those of the piece's group, teacher and room
// that are in use; with soloFijas without a teacher or room the run chooses.
MarcasPieza marcasDe(const GenerationRun &run, const Sesion &p, bool soloFijas)
{
    MarcasPieza m;
    const auto usar = [&](const std::vector<Entidad> &tabla, int cuenta, const std::vector<Ocupacion> &rejillas,
                          const RejillaCuad *cuad, std::int32_t i) {
        // An entity without marks is left out altogether, but one without an occupation grid is
        // kept with a null pointer, which has to be checked before its conditions are tested.
        if (const Entidad *e = enUso(tabla, cuenta, i); e && cuad)
            m.entidades[std::size_t(m.nEntidades++)] = {e, rejilla(rejillas, i), cuad};
    };
    const std::int32_t g = propietario(p.GrupoReasignado, p.Grupo, Ninguno);
    const std::int32_t t = profDeLaPieza(p);
    const std::int32_t a = propietario(p.AulaReasignada, p.Aula, p.AulaElegida);
    usar(Grupos, NGrupos, OcupacionGrupos, run.cache.cuadGrupo(g), g);
    // A reassigned teacher counts as fixed even when the assigned one is still to be chosen; the
    // room below follows the same rule.
    if (!soloFijas || IndiceValido(p.ProfReasignado) || p.Prof != Indeterminado)
        usar(Profes, NProfes, OcupacionProfes, run.cache.cuadProf(t), t);
    if (!soloFijas || IndiceValido(p.AulaReasignada) || p.Aula != Indeterminado)
        usar(Aulas, NAulas, OcupacionAulas, run.cache.cuadAula(a), a);
    m.cuadAsig = run.cache.cuadAsig(p.Asig);
    return m;
}

// Marks are compared by character order and the limit itself passes: with limit 'o' a cell marked
// 'p' blocks and one marked 'o' does not. An empty range never blocks.
bool algunaCeldaSobre(const MarcasPieza &m, Celdas c, char limite)
{
    for (int x = c.desde; x < c.hasta; ++x) {
        if (m.cuadAsig && m.cuadAsig->c[x] > limite)
            return true;
        for (int k = 0; k < m.nEntidades; ++k)
            if (m.entidades[std::size_t(k)].cuad->c[x] > limite)
                return true;
    }
    return false;
}

// The simple search that respects prohibitions keeps off the cells not
// preferred at level 1 too, at level 0 only off the forbidden ones; the
// other searches only off the cells closed outright.
bool respetaProhibiciones(const GenerationRun &run)
{
    return run.ajustes.RespetarProhibiciones && !run.ajustes.GenAvanzada;
}
char limiteMarcas(const GenerationRun &run, int nivel)
{
    // While prohibitions are respected, a 'p' mark blocks at level 1 and passes at level 0.
    // Otherwise the level has no effect and only marks above 'x' block.
    return !respetaProhibiciones(run) ? 'x' : nivel != 0 ? 'o' : 'p';
}

} // namespace

// Returns 0 when a mark or condition refuses the start and 1 when it is accepted. When
// prohibitions are respected, an accepted start that touches a cell marked 'o' gives 2, so callers
// can tell it from a start free of such marks.
int CumplePreferencias(const GenerationRun &run, const Sesion &p, int slot, int nivel)
{
    const Celdas c = celdasPieza(p, slot);
    if (c.desde >= c.hasta)
        return 0;

    // The grids in use: the class line's, then those of its group, teacher
    // and room that exist, each with the grid and conditions it answers to.
    const MarcasPieza m = marcasDe(run, p, false);
    const Asig *asig = PiezaReal(p) ? ObtenerAsig(p.Asig) : nullptr;
    const auto condicionesFallan = [&](int desde, int hasta, char tipo) {
        // The class line's conditions are judged once from the piece's start, whatever range is
        // given; those of the group, teacher and room are judged at each cell of the range.
        if (asig && !sinCondiciones(asig->Pref) && IncumplePrefSesion(p, asig->Pref, c.desde, tipo) > 0)
            return true;
        for (int k = 0; k < m.nEntidades; ++k) {
            const EntidadMarcas &e = m.entidades[std::size_t(k)];
            if (!e.ocupacion || sinCondiciones(e.entidad->Pref))
                continue;
            for (int x = desde; x < hasta; ++x)
                if (IncumplePref(*e.ocupacion, e.entidad->Pref, x, tipo) > 0)
                    return true;
        }
        return false;
    };

    if (respetaProhibiciones(run)) {
        // Looks for an 'o' in the grids of all owners and stops at the first one; it decides
        // between 1 and 2 once the refusals below have passed.
        bool marcaO = false;
        for (int x = c.desde; x < c.hasta && !marcaO; ++x) {
            marcaO = m.cuadAsig && m.cuadAsig->c[x] == 'o';
            for (int k = 0; k < m.nEntidades && !marcaO; ++k)
                marcaO = m.entidades[std::size_t(k)].cuad->c[x] == 'o';
        }
        if (algunaCeldaSobre(m, c, limiteMarcas(run, nivel))
            || condicionesFallan(c.desde, c.hasta, nivel != 0 ? 'p' : 'x'))
            return 0;
        return marcaO ? 2 : 1;
    }
    // Here the owners' conditions are tested at the first cell only, while the marks are still
    // tested over the whole piece.
    if (algunaCeldaSobre(m, c, limiteMarcas(run, nivel)) || condicionesFallan(c.desde, c.desde + 1, 'z'))
        return 0;
    return 1;
}

// A cheaper first check on marks alone, leaving out a teacher or room the run chooses. True means
// CumplePreferencias would return 0 for the same arguments, since it looks at these marks and
// more; false settles nothing, as conditions and chosen owners are still to be tested.
bool MarcasImpidenPreferencias(const GenerationRun &run, const Sesion &p, int slot, int nivel)
{
    const Celdas c = celdasPieza(p, slot);
    return c.desde >= c.hasta || algunaCeldaSobre(marcasDe(run, p, true), c, limiteMarcas(run, nivel));
}

// Gives the answer of MarcasImpidenPreferencias from a bit set covering all starts of the piece,
// kept by piece and limit. Owners chosen by the run are left out, so a change of choice does not
// alter the bits. The piece must be a valid index into Sesiones.
bool MarcasImpidenPreferenciasGuardadas(GenerationRun &run, int pieza, int slot, int nivel)
{
    const Sesion &p = Sesiones[std::size_t(pieza)];
    const char limite = limiteMarcas(run, nivel);
    const auto semana = [&] {
        const MarcasPieza m = marcasDe(run, p, true);
        std::array<bool, MaxSlots> sobre{};
        // Each cell is judged once here, so that the starts below only look up their cells instead
        // of going through the grids again for every start.
        for (int x = 0; x < MaxSlots; ++x)
            sobre[std::size_t(x)] = algunaCeldaSobre(m, {x, x + 1}, limite);
        Ocupacion::BitsCapa impedidos{};
        for (int k = 0; k < MaxSlots; ++k) {
            const Celdas c = celdasPieza(p, k);
            // A start with no cells is set as blocked, which matches the answer of the direct
            // test.
            if (c.desde >= c.hasta || std::any_of(sobre.begin() + c.desde, sobre.begin() + c.hasta, std::identity{}))
                impedidos[std::size_t(k / 64)] |= std::uint64_t(1) << (k % 64);
        }
        return impedidos;
    };
    // Starts are packed 64 to a word, so slot 70 is bit 6 of word 1. A slot out of range, or no
    // stored set, goes to the direct test below.
    if (slot >= 0 && slot < MaxSlots)
        if (const Ocupacion::BitsCapa *impedidos = run.cache.iniciosImpedidos(pieza, limite, semana))
            return ((*impedidos)[std::size_t(slot / 64)] >> (slot % 64) & 1) != 0;
    return MarcasImpidenPreferencias(run, p, slot, nivel);
}

// Judges first what the piece does to the gaps in its teacher's week, then, for an odd length,
// whether it completes an hour of its group. A part whose teacher or group has no usable grid is
// skipped.
int CumpleContiguidad(const GenerationRun &run, const Sesion &p, int slot, int nivel)
{
    const int longitud = LongitudPrueba(p);
    if (longitud == 0 || nivel == 0)
        return 1;
    const Celdas c = celdasPieza(p, slot);
    if (c.desde >= c.hasta)
        return 0;
    const int dia0 = inicioDia(c.desde);
    const int n = celdasDia();

    // The stretches of a day: from 0 and from each cut to the next.
    std::array<int, NumCortes + 2> limites{};
    int nLimites = 0;
    limites[std::size_t(nLimites++)] = 0;
    // Cuts are given in hours and doubled into cells: a cut at 5 in a day of 14 hours gives the
    // limits 0, 10 and 28. A cut that is not past the previous limit or not inside the day is
    // dropped, so the limits strictly increase and no stretch is empty.
    for (int k = 0; k < NumCortes; ++k)
        if (Cortes[k] > 0 && 2 * Cortes[k] < n && 2 * Cortes[k] > limites[std::size_t(nLimites - 1)])
            limites[std::size_t(nLimites++)] = 2 * Cortes[k];
    limites[std::size_t(nLimites)] = n;

    int resultado = 1;
    const std::int32_t t = propietario(p.ProfReasignado, p.Prof, p.ProfElegido);
    const Ocupacion *prof = enUso(Profes, NProfes, t) ? rejilla(OcupacionProfes, t) : nullptr;
    if (prof) {
        const auto enPieza = [&](int x) { return x >= c.desde && x < c.hasta; };
        // Gaps and classes of one day's layer 0, with or without the piece.
        struct Dia
        {
            int huecos = 0;
            int clases = 0;
        };
        // Measures each stretch separately, so free time across a cut is no gap. Classes are
        // counted in cells: cells 2, 3 and 6 taken span five cells, three of them classes, which
        // leaves two gaps.
        const auto medirDia = [&](int inicio, bool conPieza) {
            Dia d;
            for (int j = 0; j < nLimites; ++j) {
                int primera = -1, ultima = -1, clases = 0;
                for (int x = inicio + limites[std::size_t(j)]; x < inicio + limites[std::size_t(j) + 1]; ++x)
                    if (prof->celda(0, x) != -1 || (conPieza && enPieza(x))) {
                        if (primera < 0)
                            primera = x;
                        ultima = x;
                        ++clases;
                    }
                if (clases > 0)
                    d.huecos += ultima - primera + 1 - clases;
                d.clases += clases;
            }
            return d;
        };

        const Dia antes = medirDia(dia0, false);
        // On a day with no classes yet the gap test is skipped, so the first piece of a day is not
        // refused for standing alone.
        if (antes.clases > 0) {
            // A piece may not stand alone in a stretch of a day the teacher
            // already teaches.
            for (int j = 0; j < nLimites; ++j) {
                const int desde = dia0 + limites[std::size_t(j)];
                const int hasta = dia0 + limites[std::size_t(j) + 1];
                // Stretches the piece does not touch are passed over; a piece that crosses a cut
                // needs company on both sides of it.
                if (c.hasta <= desde || c.desde >= hasta)
                    continue;
                bool otra = false;
                for (int x = desde; x < hasta && !otra; ++x)
                    otra = !enPieza(x) && prof->celda(0, x) != -1;
                if (!otra)
                    return 0;
            }
            Dia semana;
            for (int d = 0; d < NumDias; ++d) {
                const Dia m = medirDia(d * n, false);
                semana.huecos += m.huecos;
                semana.clases += m.clases;
            }
            const Dia despues = medirDia(dia0, true);
            const int huecosAntes = semana.huecos;
            // Only the piece's day changes, so its old figure is swapped for the new one: 6 gaps
            // in the week, 2 of them that day before and 3 after, make 7.
            const int huecosDespues = semana.huecos - antes.huecos + despues.huecos;
            const int clasesDespues = semana.clases - antes.clases + despues.clases;
            const int horas = std::size_t(t) < HorasProf.size() ? HorasProf[std::size_t(t)] : 0;
            // Gaps matter only when little teaching is left to place. With ContiguidadInicial 3,
            // level 2 and 3 gaps afterwards the bound is 4 + 3 = 7: a teacher with 30 and 24
            // placed has 6 left, so the gaps are compared.
            if (horas - clasesDespues < (run.ajustes.ContiguidadInicial - nivel) * 4 + huecosDespues) {
                // Level 2 asks for fewer gaps than before, level 1 for no more than before; at a
                // higher level no change of gaps is enough here.
                const bool mejora = (nivel == 2 && huecosDespues < huecosAntes)
                                 || (nivel == 1 && huecosDespues <= huecosAntes);
                resultado = mejora ? 1 : 0;
            }
        }
    }

    // A piece of an odd number of half-hours must complete an hour of its
    // group: right after one of its classes, or right before one.
    const std::int32_t g = propietario(p.GrupoReasignado, p.Grupo, Ninguno);
    const Ocupacion *grupo = enUso(Grupos, NGrupos, g) ? rejilla(OcupacionGrupos, g) : nullptr;
    if (longitud % 2 == 1 && grupo) {
        // The second layer is used for Banda 1 where the grid has one; a grid of a single layer
        // falls back to layer 0.
        const int capa = std::min(p.Banda == 1 ? 1 : 0, grupo->capas() - 1);
        const int pos = c.desde - dia0;
        const int fin = c.desde + longitud;
        // An odd position is the second half of an hour, so the cell before it is on the same day.
        // A piece of 3 from position 3 needs cell 2 taken.
        const bool trasClase = pos % 2 == 1 && grupo->celda(capa, c.desde - 1) != -1
                            && grupo->celda(capa, c.desde) == -1;
        // The mirror case: a piece of 3 from position 2 ends before cell 5, the second half of an
        // hour, and needs that cell taken. The check against the day's length keeps it from
        // reading the next day.
        const bool anteClase = (fin - dia0) % 2 == 1 && fin - dia0 < n && grupo->celda(capa, fin) != -1
                            && grupo->celda(capa, fin - 1) == -1;
        resultado = trasClase || anteClase ? 1 : 0;
    }
    return resultado;
}

namespace {

// The hours test on a teacher's week, with the piece p added at slot
// (its reference start) when given.
int juzgarHoras(GenerationRun &run, std::int32_t t, const Entidad &prof, ClasesSemana semana, const Sesion *p,
                int slot)
{
    const int unidad = PasoSlots();
    // Daily limits are turned into half-hours by the step, so with a step of 2 a maximum of 6
    // becomes 12, the unit of the week's counts.
    const int minimo = prof.MINHDIA * unidad;
    const int maximo = prof.MAXHDIA * unidad; // 0: no daily maximum
    const int n = celdasDia();

    int total = 0;
    for (int d = 0; d < NumDias; ++d)
        total += semana[std::size_t(d)].medias;
    int diaPieza = -1;
    if (p && slot >= 0 && slot < SlotsSemana()) {
        diaPieza = slot / n;
        // The week is the function's own copy, so adding the piece does not touch the caller's. A
        // piece of type G adds no time but still fixes the day to judge.
        if (p->TIPO != 'G') {
            ++semana[std::size_t(diaPieza)].sesiones;
            semana[std::size_t(diaPieza)].medias += LongitudPrueba(*p);
            total += LongitudPrueba(*p);
        }
    }

    // With a piece only its day is checked, without one the whole week. A single class longer than
    // the maximum is let through, since at least two classes are required for a refusal.
    if (maximo > 0) {
        if (diaPieza < 0) {
            for (int d = 0; d < NumDias; ++d)
                if (semana[std::size_t(d)].sesiones > 1 && semana[std::size_t(d)].medias > maximo)
                    return 0;
        } else if (semana[std::size_t(diaPieza)].sesiones >= 2 && semana[std::size_t(diaPieza)].medias > maximo) {
            return 0;
        }
    }
    // A day that only reaches the minimum, or has no counted class, is accepted without looking at
    // the other days.
    if (diaPieza >= 0
        && (semana[std::size_t(diaPieza)].medias <= minimo || semana[std::size_t(diaPieza)].sesiones == 0))
        return 1;

    // Enough class time left for the days still short of the minimum.
    std::int32_t &horas = run.CacheHorasProf[std::size_t(t)];
    // A negative entry means not worked out yet; the reference stores the result in the run for
    // later calls.
    if (horas < 0)
        horas = HorasClaseProf(t);
    // A teacher without enough hours to give every day the minimum is not held to it: 5 days at 4
    // need 20, so one with 18 passes.
    if (horas < NumDias * minimo)
        return 1;
    std::int32_t &sinMinimo = run.CacheDiasSinMinimo[std::size_t(t)];
    if (sinMinimo < 0) {
        // Counts the days with too few cells marked 'w' or lower to reach the minimum; they are
        // taken off the days still to be filled.
        sinMinimo = 0;
        const RejillaCuad *cuad = run.cache.cuadProf(t);
        for (int d = 0; d < NumDias && cuad; ++d)
            if (std::count_if(cuad->c + d * n, cuad->c + (d + 1) * n, [](char x) { return x <= 'w'; }) < minimo)
                ++sinMinimo;
    }
    int diasCubiertos = 0;
    for (int d = 0; d < NumDias; ++d)
        if (semana[std::size_t(d)].medias >= minimo)
            ++diasCubiertos;
    const int diasRestantes = NumDias - sinMinimo - diasCubiertos;
    if (diasRestantes < 1)
        return 1;
    // Shares the time left among the open days, rounding down. With 24 in all, 17 placed and 2
    // days left, 7 / 2 gives 3, which fails a minimum of 4; with 16 placed it gives 4 and passes.
    return (horas - total) / diasRestantes < minimo ? 0 : 1;
}

} // namespace

ClasesDia ClasesDelDia(const Ocupacion &ocupacion, int d)
{
    const int n = celdasDia();
    ClasesDia clases;
    if (ocupacion.capas() == 0)
        return clases;
    const int unidad = PasoSlots();
    std::int32_t anterior = -1;
    // Only the cells that hold a piece are read.
    for (std::uint64_t tomadas = ocupacion.tomadasEntre(1, d * n, n) & PosicionesDelPaso(unidad); tomadas != 0;
         tomadas &= tomadas - 1) {
        const std::int32_t s = ocupacion.celda(0, d * n + std::countr_zero(tomadas));
        // A piece spans several cells: count it once.
        if (s == anterior || s >= int(Sesiones.size()))
            continue;
        // Noted before the type is checked, so the further cells of a G piece are skipped as
        // repeats.
        anterior = s;
        const Sesion &q = Sesiones[std::size_t(s)];
        if (q.TIPO == 'G')
            continue;
        ++clases.sesiones;
        // A piece without a length still counts as one step of time.
        clases.medias += q.Duracion > 0 ? q.Duracion : unidad;
    }
    return clases;
}

int CumpleHorasProfesor(GenerationRun &run, int profe, const Sesion *p, int slot, int nivel)
{
    if (nivel == 0)
        return 1;
    // Pieces with another Pieza value pass unjudged, so the hours are weighed at the piece
    // numbered 0.
    if (p && p->Pieza != 0)
        return 1;
    if (p && slot >= 0)
        slot = InicioReferencia(*p, slot);

    // A teacher given by the caller goes before the piece's own. With neither, or with a teacher
    // without a grid, the test passes.
    const std::int32_t t = profe >= 0 && profe != Ninguno ? profe : p ? profDeLaPieza(*p) : Ninguno;
    const Entidad *prof = enUso(Profes, NProfes, t);
    const Ocupacion *ocupacion = prof ? rejilla(OcupacionProfes, t) : nullptr;
    if (!ocupacion)
        return 1;
    ClasesSemana semana{};
    for (int d = 0; d < NumDias; ++d)
        semana[std::size_t(d)] = ClasesDelDia(*ocupacion, d);
    return juzgarHoras(run, t, *prof, semana, p, slot);
}

// Gives the same verdict as CumpleHorasProfesor without a piece, for a caller that already holds
// the week's counts.
int CumpleHorasSemana(GenerationRun &run, int t, const ClasesSemana &semana)
{
    const Entidad *prof = enUso(Profes, NProfes, t);
    if (!prof || !rejilla(OcupacionProfes, t))
        return 1;
    return juzgarHoras(run, t, *prof, semana, nullptr, -1);
}

// True when the group has nothing to test: level 0, a group not in use, no weight entry or an
// entry of 2. False also guarantees that g may index PonderacionGrupo and Grupos, which
// CumplePonderacion relies on.
bool PonderacionSinPrueba(std::int32_t g, int nivel)
{
    return nivel == 0 || !enUso(Grupos, NGrupos, g) || std::size_t(g) >= PonderacionGrupo.size()
        || PonderacionGrupo[std::size_t(g)] == 2;
}

int CumplePonderacion(const GenerationRun &run, const Sesion &p, int slot, int nivel)
{
    const std::int32_t g = p.Grupo;
    if (PonderacionSinPrueba(g, nivel))
        return 1;
    const int capacidad = PonderacionGrupo[std::size_t(g)];
    const Ocupacion *grupo = rejilla(OcupacionGrupos, g);
    const int ref = InicioReferencia(p, slot);
    if (!grupo || ref < 0 || ref >= SlotsSemana())
        return 0;
    const int n = celdasDia();
    const int dia0 = inicioDia(ref);
    const int w = peso(p.NomAsg);

    int suma = 0;
    int permitidas = 0;
    const Entidad &entidad = Grupos[std::size_t(g)];
    // Adds the weight once per taken cell and layer, so a piece of weight 4 over two cells adds 8.
    // Each cell of the group's own marks below 'x' adds 2 to the day's allowance.
    for (int x = dia0; x < dia0 + n; ++x) {
        for (int capa = 0; capa < std::min(grupo->capas(), NumMarcos); ++capa)
            if (const std::int32_t s = grupo->celda(capa, x); s != -1)
                suma += pesoEnCelda(s);
        if (entidad.Cuad[x] < 'x')
            permitidas += 2;
    }
    // With capacity 3 and 20 open cells the day can bear 3 * 40 = 120; a piece of weight 4 and
    // length 2 adds 8, so it fits while the sum is at most 112.
    if (capacidad * permitidas < w * LongitudPrueba(p) + suma)
        return 0;

    // For capacity 3 and 14 hours this is 84 / 5 = 16 cells into the day. A result of 0 is
    // replaced by NumHoras, the middle of the day.
    int limite = capacidad * 2 * NumHoras / 5;
    if (limite == 0)
        limite = NumHoras;
    const int pos = ref - dia0;
    // Weight 3 is neither heavy nor light, so the placing rules below never refuse it.
    const bool pesada = w > 3;
    const bool ligera = w < 3;
    switch (run.ajustes.AsigPonderacionAlta) {
    case 'P':
        // Heavy subjects are kept up to the limit and light ones from it on; a start exactly at
        // the limit suits both.
        if ((pesada && pos > limite) || (ligera && pos < limite))
            return 0;
        break;
    case 'F':
        // The same rule measured from the end of the day: with 28 cells and a limit of 16, heavy
        // subjects start at 12 or later and light ones at 12 or earlier.
        if ((pesada && pos < n - limite) || (ligera && pos > n - limite))
            return 0;
        break;
    case 'A':
        // Looks at the cells on both sides of the start cell, in layer 0 and within the day, and
        // refuses heavy beside heavy or light beside light. An empty neighbour or one of weight 3
        // is no obstacle.
        for (const int vecina : {pos - 1, pos + 1}) {
            if (vecina < 0 || vecina >= n || (!pesada && !ligera))
                continue;
            const std::int32_t s = grupo->celda(0, dia0 + vecina);
            if (s == -1)
                continue;
            const int otro = pesoEnCelda(s);
            if ((pesada && otro > 3) || (ligera && otro < 3))
                return 0;
        }
        break;
    default:
        break;
    }
    return 1;
}
