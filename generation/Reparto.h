#pragma once

// Teachers for class lines whose teacher is to be chosen, and the judging
// of a whole ring at one candidate slot.

#include "generation/Conflictos.h"

class GenerationRun;

// Chooses teachers for the unplaced sessions of the class line of sesion
// (of its connection, when it has one) from its teacher-distribution row,
// within each teacher's quota of groups. Answers 1.
int RepartirProfesores(GenerationRun &run, int sesion);

// The rings in the way of the ring of sesion at slot, listed in lista by
// their first pieces: their number (0..20), or 11 when some piece cannot go
// there at these levels. A slot the marks of a piece rule out, and with
// soloLibre (where only a free slot is of use) a slot with a cell taken or
// a ring in the way, may be answered 11 at once when judging in full would
// leave nothing else behind; with soloLibre the answer then tells only free
// (0) from not free, and the list is not to be read.
inline constexpr int SlotImposible = 11;

// Whether judging the ring of sesion in full changes nothing but the list:
// no piece has a room to choose (none is chosen, none written) or lacks the
// teacher it needs (no incident is written), and in the simple search no
// piece holds a chosen room that a failure would clear.
bool JuicioSinEfectos(const GenerationRun &run, int sesion);

// What every judgement of a slot does first: the list emptied, then what
// every slot offered does (GenerationRun::atenderCandidato). A slot refused
// without judging does only the latter: its list is never read.
void EmpezarJuicio(GenerationRun &run, ListaMover lista);

int SesionesAMover(GenerationRun &run, int sesion, int slot, int nivelPonderacion, int nivelAlternancia,
                   int nivelContiguidad, int nivelPreferencias, ListaMover lista, bool soloLibre = false);
