#pragma once

// Turning the class lines, in the difficulty order, into the pieces of the
// sessions to place. Each session, and each block of columns of a
// connection grid, becomes one ring of consecutive pieces.

// Builds Sesiones from scratch after a successful Numerar, consuming the
// session lists of AuxAsigs. 0, with nothing built, when the pieces would
// not fit in the session table; 1 otherwise.
int Apila();

// Every layer of every grid of the groups, teachers and rooms in use set free.
void VaciarOcupaciones();
