#pragma once

// Working data that the key assignment derives from the class lines and the
// time frames before sessions are built and placed. In memory only.

#include "core/Estructura.h"

#include <cstdint>
#include <vector>

// One per class line, index for index.
struct AuxAsig
{
    std::int32_t Linea; // 1-based line number in the order of the data grid
    std::int32_t FilaAsigProf;
    std::int32_t NElemSesi;
    std::int32_t NSesiCon;
    // Weekly sessions of the line's subject in its group, as its connection
    // counts them when it has one; the alternate-days rule reads it.
    std::int32_t SesionesSemana;
    std::int32_t NBloquesCon;
    std::uint8_t ListaSesi[15];    // the elements of SESI, 0-terminated
    std::uint8_t ListaSesiCon[15]; // the elements of SESICON, 0-terminated
    std::uint8_t EnDistribucion;
    std::uint8_t MarcoAsig; // time frame of the line's group
};

// Empty until the key assignment first needs it.
extern std::vector<AuxAsig> AuxAsigs;

// nullptr for an index outside the table, or while it does not exist.
AuxAsig *ObtenerAuxAsig(int indice);

// Zeroes every record, when the table exists.
void VaciarAuxAsigs();
// Gives the memory back; the next key assignment allocates the table again.
void LiberarAuxAsigs();

// 1 for each time frame some group uses; frame 0 alone without UsarBandas.
extern std::int32_t MarcoEnUso[NumMarcos];

// [frame A][frame B][slot A][slot B]: 1 when in-day slot A of frame A
// overlaps slot B of frame B. Written from A's side: when B's period
// strictly contains A's, only [B][A][b][a] is set.
extern std::uint8_t SolapeMarcos[NumMarcos][NumMarcos][FilasMarco][FilasMarco];
