#pragma once

// The soft conditions a piece must meet to start at a slot, each at a level
// the search relaxes step by step. Level 0 passes unless said otherwise.
// Positions are half-hour cells; a unit is one period, or one half-hour in
// half-hour mode.

#include "core/Estructura.h"
#include "core/Registros.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>

class GenerationRun;

// The piece's cells start at slot + its column offset, and run for the
// length of the piece when it is longer than a unit, else for the rest of
// its session. Asked for every candidate judged: inline.
inline int InicioReferencia(const Sesion &p, int slot)
{
    return slot + p.Desplazamiento * PasoSlots();
}
inline int LongitudPrueba(const Sesion &p)
{
    const int unidad = PasoSlots();
    if (p.Duracion > unidad)
        return p.Duracion;
    return std::max(p.Unidades - p.Pieza, 0) * unidad;
}

// Prohibitions and preferences of the class line, group, teacher and room:
// 0 fails, 1 passes, 2 passes on a cell marked 'o' (simple search with
// prohibitions respected only).
int CumplePreferencias(const GenerationRun &run, const Sesion &p, int slot, int nivel);

// True when CumplePreferencias fails on marks alone that no run changes:
// those of the class line, the group, and the teacher and room unless the
// run chooses them.
bool MarcasImpidenPreferencias(const GenerationRun &run, const Sesion &p, int slot, int nivel);
// The same for piece pieza, read from what the run's cache keeps: the whole
// week is worked out the first time the piece is asked at the limit of
// marks its level gives.
bool MarcasImpidenPreferenciasGuardadas(GenerationRun &run, int pieza, int slot, int nivel);

// The teacher's day stays compact: 1 passes, 0 fails.
int CumpleContiguidad(const GenerationRun &run, const Sesion &p, int slot, int nivel);

// The teacher's hours a day within the maximum and the week able to reach
// the minimum on each working day. With no piece and slot -1 it judges the
// teacher's week as it stands. profe -1 takes the piece's teacher.
int CumpleHorasProfesor(GenerationRun &run, int profe, const Sesion *p, int slot, int nivel);

// What that test reads of a teacher's day: the pieces other than 'G' that
// the first layer holds at the positions a unit starts at, each counted
// once, and their half-hours (a piece without a length counts a unit).
struct ClasesDia
{
    int sesiones = 0;
    int medias = 0;
};
using ClasesSemana = std::array<ClasesDia, MaxDias>;
ClasesDia ClasesDelDia(const Ocupacion &ocupacion, int d);
// CumpleHorasProfesor(run, t, nullptr, -1, nivel) for a level above 0,
// from the days of the teacher's grid as they stand.
int CumpleHorasSemana(GenerationRun &run, int t, const ClasesSemana &semana);

// The weight of the group's day, and where heavy subjects go in it.
int CumplePonderacion(const GenerationRun &run, const Sesion &p, int slot, int nivel);
// True when every piece of group g passes the weight test at nivel,
// whatever the group's grid holds.
bool PonderacionSinPrueba(std::int32_t g, int nivel);
