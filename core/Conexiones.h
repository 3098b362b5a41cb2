#pragma once

// The grids of the connections: which piece of which class line sits in
// which column. A column is one unit of time (an hour, or a half-hour in
// half-hour mode); the cells of one block of columns become one ring.

#include "core/Estructura.h"
#include "core/Registros.h"

#include <cstdint>
#include <span>

// Connection whose previous arrangement the next key assignment must not
// restore; Ninguno when none. Its callers set it around one key assignment.
extern int ConexARedistribuir;

// Numbers the sessions of two or more units. Every grid starts it again at
// -1; the session builder raises it further for the sessions it lays out.
extern int ContadorSerie;

// NCONFLEX names a flexible connection, 1..999.
bool EnConexionFlexible(const Asig &a);
// The level of a line in its flexible connection, 1..20; Ninguno otherwise.
int NivelConexion(const Asig &a);

// Builds the grid of connection conex from the connected sessions of its
// members, arranges a flexible one, and brings back the arrangement it had
// before the key assignment when its lines still fit it. 0 for a connection
// without members or with a member outside levels 1..20, and after an
// allocation failure (shown, with the key assignment's working records
// freed); 1 otherwise.
int CrearRejillaConex(int conex);

void VaciarCeldaConex(CeldaConex &celda);

// Recomputes the run positions of the cells and the block numbers of the
// summary row.
void AgruparColumnasConex(int conex);

// 1 when class line asig in column columna of conex's grid would share a
// teacher or a room with a line already there, directly or through the
// ordinary connections of the two.
int ChocaEnColumna(int conex, int asig, int columna);

// The k-th order of n items (n! orders) into out[0 .. n - 1].
void Permutacion(int n, std::uint32_t k, std::span<std::uint8_t> out);
// n! modulo 2^32; 1 for n <= 1.
std::uint32_t Factorial(int n);

// Class lines in the connection's member list, at most 100.
float NAsigsEnConex(int conex);

// Other arrangements of a flexible connection: the cells of the level rows
// (row 0 never moves) rotate over the grid's movable columns, row by row
// like the digits of an odometer, until an arrangement keeps every session
// whole and in order, clashes with nothing and starts no line twice in one
// block. A row whose lines share an ordinary connection with lines of
// another row moves with it, never alone below it.
inline constexpr int MaxFilasOtra = 20;
// 0 for a column in which some row holds a fixed cell, 1 otherwise.
extern std::int32_t ColumnaMovible[MaxSlots];
// The odometer's counters of rows 1..19, kept from one call to the next for
// the connection being distributed; whoever starts on another connection sets
// them to 0.
extern std::int32_t EstadoOtra[MaxFilasOtra];

// Turns the odometer to the next accepted arrangement of conex's grid and
// renumbers its blocks: 1 when the grid holds one, 0 for an ordinary
// connection, a grid of fewer than two rows, and once the odometer has come
// round.
int OtraDistribucionConex(int conex);
// Rotates row fila (and the rows tied to it) one column at a time until an
// arrangement passes; the steps done. As many steps as columns used means
// none passed, or the row is tied to one above it; 0 for no such row.
int RotarFilaConex(int conex, int fila);

// Gives a placed piece whose teacher is still to be chosen the teacher
// distribution row of its class line, and counts the group for the teacher
// chosen for it.
void EnlazarAsigProf(int pieza);

