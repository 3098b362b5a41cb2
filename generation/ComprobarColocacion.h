#pragma once

// Whether a piece moved by hand can start at a slot, and which placed rings
// would have to give way; the room is chosen where the class line leaves it
// open.

#include "generation/Conflictos.h"

#include <cstdint>

class GenerationRun;

// The problems of a placement, the high byte of ComprobarColocacion's answer.
enum ProblemaColocacion : int {
    ProblemaMismaAsigDia = 0x01,    // the subject already has a session that day
    ProblemaNoCabe = 0x02,          // not within the day, or no room to be had
    ProblemaFijada = 0x04,          // a fixed ring, or one the search moved, is in the way
    ProblemaHorasProf = 0x08,       // over the teacher's hours that day
    ProblemaCorte = 0x10,           // across a cut
    ProblemaEdificioProf = 0x20,    // the teacher changes building
    ProblemaEdificioGrupo = 0x40,   // the group changes building
    ProblemaSinProfesores = 0x80,   // not enough teachers for the connection
};

// The user's answer to "Cualquiera de las disponibles." for the ring being
// checked: -1 not asked yet, 0 the user picks each room, 1 the first free
// room is taken without asking. Whoever checks a new ring sets it to -1.
extern std::int32_t AulaCualquiera;

// Judges piece `pieza` (its ring not placed) starting at slot: the problems
// times 256 plus the entries of lista before its first -1, the rings in the
// way added by AnadirAMover. A fixed piece in the way, or too few teachers,
// answers the problem alone with a count of 0. May choose teachers for the
// ring and store the room chosen, through the run's host when it must ask.
// The run must have been prepared from the tables in hand.
int ComprobarColocacion(GenerationRun &run, int pieza, int slot, ListaMover lista);
