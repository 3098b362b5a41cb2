#pragma once

// A repair that goes on and on without reaching a better timetable has met
// a knot that the timetable the walk laid down leaves it no way out of,
// while a walk with other random draws most often never meets it. So the
// run gives such a walk up once its repair has judged a budget of slots
// without reaching a better timetable, and walks again from the timetable it
// started with, the random draws going on from where they were. The budgets
// follow the Luby sequence (1, 1, 2, 1, 1, 2, 4, 1, ...) times a unit:
// most walks get a short one and a few an ever longer one, so that a knot
// the repair does undo given time is undone in the end. Budgets count slots
// judged, never time, so that one document and one seed give one timetable.
// A walk can also fail and be repaired over and over, each repair short and
// the walk never getting past as many pieces out: it is given up the same
// way once the run has attended a budget of candidates, searching and
// repairing, since the walk last had fewer pieces out, or has started a
// budget of repairs since then. A repair that finds nowhere to go costs
// next to no candidates, so that the walk and the repair could otherwise
// hand the same few rings back and forth for many seconds.
// The best timetable an abandoned walk reached is kept for a run that is
// stopped, by the user or the clock, in a worse one.

#include "generation/FotoHorario.h"

#include <cstdint>

// The i-th term of the Luby sequence, i from 1.
std::int64_t Luby(int i);

class ReiniciosCamino
{
public:
    // About two seconds of a large school's repair.
    static constexpr std::int64_t JuiciosPorUnidad = 5'000'000;
    // The repairs a walk may start, times the Luby term, with no fewer
    // pieces out.
    static constexpr std::int64_t ReparacionesPorUnidad = 500;

    explicit ReiniciosCamino(std::int64_t unidad = JuiciosPorUnidad) : m_unidad(unidad) {}

    // A fresh run: no walk taken yet, budgets from the first.
    void olvidar() { *this = ReiniciosCamino(m_unidad); }
    // The walk starts from the timetable as it stands: each walk after an
    // abandoned one starts from it again.
    void empezar();
    bool empezado() const { return m_empezado; }

    // The slots the repair of the walk in hand may judge without reaching a
    // better timetable before the walk is given up; -1 when no walk was
    // started, so that there is nothing to go back to.
    std::int64_t presupuesto() const { return m_empezado ? m_unidad * Luby(m_reinicios + 1) : -1; }

    // The repair gives the walk up. `mejor` is the best timetable it
    // reached, with `sinColocar` pieces out, from which a stopped run would
    // go on at walk index `reanudar`; it is kept when no abandoned walk
    // reached a better one.
    void abandonar(FotoHorario &&mejor, int sinColocar, int reanudar);
    // Puts the timetable the walk started from back.
    void caminarDeNuevo() const { m_inicio.restaurar(); }
    // The walk in hand has sinColocar pieces out with the run's count of
    // candidates at `candidatos`: kept when it has never had so few.
    void anotarFuera(int sinColocar, std::int64_t candidatos);
    // The repair starts on the walk in hand.
    void reparacionEmpezada() { ++m_reparaciones; }
    // Whether the run's count of candidates has grown by the walk's budget,
    // or the walk's repairs by theirs, since the walk had the fewest pieces
    // out.
    bool estancado(std::int64_t candidatos) const;
    // The walk's counts of pieces out and repairs, to go back to when a
    // repair is undone; going back, the candidates that repair attended are
    // left out of the walk's budget.
    struct Cuentas
    {
        int menosFuera;
        std::int64_t candidatosMenos;
        std::int64_t reparaciones;
        std::int64_t reparacionesMenos;
    };
    Cuentas cuentas() const { return {m_menosFuera, m_candidatosMenos, m_reparaciones, m_reparacionesMenos}; }
    void restaurar(const Cuentas &c, std::int64_t candidatosDeshechos)
    {
        m_menosFuera = c.menosFuera;
        m_candidatosMenos = c.candidatosMenos + candidatosDeshechos;
        m_reparaciones = c.reparaciones;
        m_reparacionesMenos = c.reparacionesMenos;
    }
    // The walks given up since the run began.
    int reinicios() const { return m_reinicios; }

    // A run stopped with more pieces out than the best timetable an
    // abandoned walk reached goes back to that timetable: the walk index to
    // go on from then, or -1 when the timetable stays as it is.
    int alPararse();

private:
    std::int64_t m_unidad;
    bool m_empezado = false;
    int m_reinicios = 0;
    FotoHorario m_inicio;
    FotoHorario m_mejor;
    int m_mejorSinColocar = -1; // -1 while no walk was given up
    int m_mejorReanudar = -1;
    int m_menosFuera = -1;             // the fewest pieces out the walk in hand had, -1 before any
    std::int64_t m_candidatosMenos = 0; // the run's candidates then
    std::int64_t m_reparaciones = 0;      // repairs started since the run began
    std::int64_t m_reparacionesMenos = 0; // those started by then
};
