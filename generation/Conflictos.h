#pragma once

// The hard rules of one piece at one candidate slot: which placed rings
// would have to move for it, or why it cannot go there at all.

#include <cstdint>
#include <span>

class CacheGeneracion;
class GenerationRun;
class Ocupacion;
struct Sesion;

// The rings that must move for a ring to go to a slot, by their first
// pieces; -1 marks a free entry.
inline constexpr int MaxMover = 20;
using ListaMover = std::span<std::int32_t, MaxMover>;

// Results of ConflictosColocacion from 31 on: the slot is impossible.
enum ConflictoImposible : int {
    ConflictoEquivalente = 31,     // an equal ring already holds the piece's cell
    ConflictoDiaOCorte = 32,       // past the day's end, or across a cut
    ConflictoFijada = 33,          // a fixed ring, or one moved in this attempt, is in the way
    ConflictoMaximoDiario = 34,    // over the teacher's hours for the day
    ConflictoSinAula = 35,         // no room free to choose
    ConflictoSinProfesor = 36,     // no teacher chosen; an incident was written
};

// 1 when every piece of ring a has a piece in ring b with the same class
// line and length; 1 for a equal to b; 0 for a negative index.
int AnillosEquivalentes(int a, int b);

// Adds the ring of sesion to the list by its first piece: 1 when added; 0
// for a negative index, a ring already among the first ten entries or a
// full list.
int AnadirAMover(ListaMover lista, int sesion);

// Judges piece `pieza` when its ring starts at slot: 0..20 the entries of
// the list now (the rings in the way), or a ConflictoImposible. Chooses the
// piece's room when it is still to be chosen. With primeraBasta, where only
// a free slot is of use and judging has no effects, it may stop at the
// first ring it lists, answering the entries then.
int ConflictosColocacion(GenerationRun &run, int pieza, int slot, ListaMover lista, int nivelPreferencias,
                         bool primeraBasta = false);

// The first ring held on the day of dia0 in the first capas layers of
// piece p's group grid that gives p's subject to p's group, as judging's
// one-session-a-day rule scans the day; -1 when there is none, or when it
// and p are both of type G.
std::int32_t AnilloConMateria(const CacheGeneracion &cache, const Sesion &p, const Ocupacion &grupo, int capas,
                              int dia0);

// True when a cell piece p needs when its ring starts at slot is already
// held in its group's grid or in its teacher's own layer, or the piece
// cannot start there at all: judging it there then finds rings in the way or
// an impossible slot, never a free one. Reads those cells only.
bool CeldaTomada(const Sesion &p, int slot);

// The use of the candidate rooms of a piece whose room is to be chosen
// (0 otherwise): 0 for a room another placed piece of its class line took,
// else its occupied first-layer cells over the week.
int ContarUsoAulas(GenerationRun &run, int pieza, std::span<const std::int32_t> candidatas);
