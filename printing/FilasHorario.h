#pragma once

// Where the rows of a day print in a one-timetable-per-page report: each
// row as tall as its minutes, a row shorter than one entry stretched to one
// entry and the rows below pushed down, the whole hours of a long break left
// out. Report pixels throughout.

#include "core/Estructura.h"

struct FilasHorario
{
    // -1 for a row of a frame not in use.
    int Tope[NumMarcos][FilasMarco];
    int Alto[NumMarcos][FilasMarco];
    // One hour (a half-hour in half-hour mode) is as tall as a whole cell.
    double PixelesMinuto = 0;
};

// The frames a report draws: frame 0 when MarcoEnUso marks it, frame 1 when
// it does and groups are split between two frames.
struct MarcosImpresos
{
    bool EnUso[NumMarcos] = {};
};
MarcosImpresos MarcosDelHorario();

// The rows of the current timetable structure. The stretch of short rows is
// one running value over both frames, so frame 1 starts lower by frame 0's.
FilasHorario FilasPorHora(const MarcosImpresos &marcos, double altoCelda, int altoEntrada);

// The height of the grid from hour primera to hour ultima (1-based), with
// 20 to spare; a frame-1 row ending below frame 0's last row adds its excess.
int AltoRejilla(const FilasHorario &filas, const MarcosImpresos &marcos, int primera, int ultima);
