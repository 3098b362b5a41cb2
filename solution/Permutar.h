#pragma once

// Permuting: up to nine sessions marked one by one, then rotated through
// the cells where they were marked, the first to the second's cell and the
// last to the first's. Every move is checked; a refusal or an impossible
// move leaves the timetable as it was.

#include <array>

class QWidget;

struct EntradaPermutar
{
    int Sesion = -1;
    int Posicion = -1; // the cell clicked when marking: day x NumHoras x 2 + half-hour
};

// Entries 1 to 9 in marking order; entry 0 is never filled.
inline constexpr int MaxPermutar = 10;
extern std::array<EntradaPermutar, MaxPermutar> ListaPermutar;

// Every entry empty.
void LimpiarPermutar();
// A session listed already, or one of its ring, leaves the list and the
// later entries move down; otherwise sesion takes the first empty entry
// with the cell posicion. A full list takes nothing.
void MarcarPermutar(int sesion, int posicion);
// The listed sessions by entry, -1 for an empty one: what the painters draw.
std::array<int, MaxPermutar> SesionesPermutar();

// The rotation, after the program's run was prepared for hand moves.
// Fewer than two sessions listed: nothing, 0. Made, the list is emptied
// and the preview's answer comes back (0 when it was not shown; after 6 the
// displaced rings are placed by generation); refused
// or impossible, every ring taken out goes back and 2 comes back.
int PermutarSesiones(QWidget *padre);
