#pragma once

// A teacher whose rings need every cell the teacher may use (a tight
// teacher) leaves the repair's random chain nothing to spare: one ring out
// of place keeps another of its rings out. Such a teacher's rings are placed
// together by a small backtracking search instead: all of them are taken
// out, then the one with the fewest slots left goes first, to each of its
// slots in turn (free ones first, then those with the fewest pieces in the
// way), until every one is placed or the search has judged enough slots.
// Rings of other teachers in the way are taken out, no more of their pieces
// than the teacher had out, so that a fit never leaves more out than
// before; the repair places them afterwards. The search itself draws
// nothing at random beyond the candidate scan's own draws, and a teacher
// that is not tight costs one count of the pieces. Groups are left to the
// chain: a group's week is most often exactly full, and placing all of a
// group's rings afresh again and again shook whole schools the chain
// finishes without it.

#include "generation/Conflictos.h"

#include "core/Registros.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class GenerationRun;

// A ring is judged with its rooms to be chosen afresh, as the search starts
// every attempt; its teacher stays the one its class line was given.
void OlvidarAulas(int anillo);
// The start the ring was given in the table piezas, -1 for a ring out.
int InicioAnillo(std::span<const Sesion> piezas, int anillo);
// Takes the placed ring of its first piece primera out, calls juzgar with
// the ring's start, and puts the ring back exactly as it was (a judging may
// choose rooms): juzgar's answer.
int FueraDeSuSitio(int primera, const std::function<int(int inicio)> &juzgar);

// The rings of teacher prof, by their first pieces, that neither the user
// fixed nor the search marked: those a repair may move.
std::vector<std::int32_t> AnillosMoviblesProfe(std::int32_t prof);

// Judges the ring of s at slot as the repair does: its rooms chosen
// afresh, at the lowest levels the settings allow.
int JuzgarEnReparacion(GenerationRun &run, int s, int slot, ListaMover mover);

// The teachers of the ring of sesion that are tight: the half-hours of
// their real pieces, fixed or not, reach the cells their own pattern
// leaves usable; for a teacher whose hard conditions keep whole days free,
// half of the cells of the days left with the most.
std::vector<std::int32_t> ProfesJustos(GenerationRun &run, int sesion);

struct AnilloSacado
{
    std::int32_t anillo; // its first piece
    int inicio;          // where it stood
};

// Places every ring of teacher prof that is neither fixed nor marked by the
// backtracking search, judging at most limiteJuicios slots. On success
// sacados holds the rings taken out; on failure, or when the run was stopped, the timetable is as it
// was and sacados is empty.
bool AjustarProfe(GenerationRun &run, std::int32_t prof, int limiteJuicios, std::vector<AnilloSacado> &sacados);
