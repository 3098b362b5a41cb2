#pragma once

// The time axis of the several-timetables-per-page report: every shown slot
// of every day, in both time frames, placed across the page by its real
// start and length, the days ten minutes apart and the whole hours of long
// breaks left out; and the page parts a week wider than the page is cut
// into. Report pixels throughout.

#include "core/Estructura.h"
#include "printing/FilasHorario.h"

// Axis index of day d and in-day slot s: d x hours shown x 2 + s - first
// shown slot.
inline constexpr int MaxIndicesEje = MaxDias * FilasMarco;

struct EjeHorarios
{
    MarcosImpresos Marcos;
    int Primera = 0; // first shown in-day slot
    int Horas = 0;   // hours shown; none below 1
    int Paso = 2;    // slots from one shown slot to the next
    float PixelesMinuto = 0;
    // Left edge and width of every axis index; -1 where no slot is shown.
    int PosColumna[NumMarcos][MaxIndicesEje];
    int AnchoColumna[NumMarcos][MaxIndicesEje];

    int Indice(int dia, int slot) const { return dia * Horas * 2 + slot - Primera; }
    // The shown slots of a day run from Primera, by Paso, below Fin.
    int Fin() const { return Primera + 2 * Horas; }
    int NumIndices() const;
    // -1 outside the axis.
    int Pos(int marco, int indice) const;
};

// The axis of hours horaDesde to horaHasta (from 1) of the current
// timetable structure, one standard slot being anchoCelda wide.
EjeHorarios ConstruirEje(const MarcosImpresos &marcos, int horaDesde, int horaHasta, double anchoCelda);

// The page parts of a strip sitio wide: the most any frame in use needs, at
// least one.
int ContarPartes(const EjeHorarios &eje, double sitio);

// Where a page part begins on the axis; no slot is left when Posicion is
// negative.
struct OrigenParte
{
    int Indice = 0;
    int Posicion = -1;
};

// Part 0 begins at index 0, at the leftmost frame's position there; a later
// part after inicioParte (the last heading placed of each frame), on the
// frame whose next slot lies further left, frame 0 on a tie.
OrigenParte OrigenDeParte(const EjeHorarios &eje, int parte, const int (&inicioParte)[NumMarcos]);
