#pragma once

// A teacher or group whose rings need every cell it may use (a tight
// owner) leaves the repair's random chain nothing to spare: one ring out of
// place keeps another of its rings out. Such an owner's rings are placed
// together by a small backtracking search instead: all of them are taken
// out, then the one with the fewest slots left goes first, to each of its
// slots in turn (free ones first, then those with the fewest pieces in the
// way), until every one is placed or the search has judged enough slots.
// Rings of other owners in the way are taken out, no more of their pieces
// than the owner had out, so that a fit never leaves more out than before;
// the repair places them afterwards. The search itself draws nothing at
// random beyond the candidate scan's own draws, and an owner that is not
// tight costs one count of the pieces.

#include "generation/Conflictos.h"

#include "core/Registros.h"

#include <cstdint>
#include <span>
#include <vector>

class GenerationRun;

// A ring is judged with its rooms to be chosen afresh, as the search starts
// every attempt; its teacher stays the one its class line was given.
void OlvidarAulas(int anillo);
int PiezasReales(int anillo);
// The start the ring was given in the table piezas, -1 for a ring out.
int InicioAnillo(std::span<const Sesion> piezas, int anillo);

// Judges the ring of s at slot as the repair does: its rooms chosen
// afresh, at the lowest levels the settings allow.
int JuzgarEnReparacion(GenerationRun &run, int s, int slot, ListaMover mover);

struct TitularJusto
{
    bool prof = false;
    std::int32_t indice = -1;
    bool operator==(const TitularJusto &) const = default;
};

// The teacher and the group of the ring of sesion that are tight: the
// half-hours of their real pieces, fixed or not, reach the cells their own
// pattern leaves usable.
std::vector<TitularJusto> TitularesJustos(GenerationRun &run, int sesion);

struct AnilloSacado
{
    std::int32_t anillo; // its first piece
    int inicio;          // where it stood
};

// Places every ring of titular that is neither fixed nor marked by the
// backtracking search, judging at most limiteJuicios slots. On success
// sacados holds the rings of other owners taken out; on failure, or when the run was stopped, the timetable is as it
// was and sacados is empty.
bool AjustarTitular(GenerationRun &run, TitularJusto titular, int limiteJuicios,
                    std::vector<AnilloSacado> &sacados);
