#pragma once

// Resolving the abbreviations of the class lines into record indices, and
// the working data derived from them: the AuxAsig of every line, the members
// and grids of the connections, and the minutes and overlaps of the time
// frames.

#include "core/Registros.h"

#include <cstdint>

// Works only while ClavesPendientes is set, and leaves it set. 1 when done
// or when there was nothing to do, as when nothing it reads changed since
// the last complete call; 0 after a failure already shown to the user.
int AsignaClav();

// For a line whose teacher is "*" and whose group is set: the first teacher
// distribution row in use with the line's subject and its group's level and
// course. Ninguno otherwise.
std::int32_t BuscarFilaAsigProf(const Asig &a);

// SolapeMarcos from the periods of the time frames in use (MarcoEnUso).
// Written from A's side: a period of B that strictly contains A's is not
// marked there, only from B's side.
void CalcularSolapeMarcos();
