#pragma once

// The run of "PonerTodas" as a function of the run: the fresh start that
// builds the sessions, and the walk that hands each ring to the search from
// the top of the session table down, continuing where it stood after a stop.

class GenerationRun;

// Builds the sessions afresh (key assignment, checks and order, session
// building) and walks them. False when the sessions could not be built.
bool EmpezarPonerTodas(GenerationRun &run);
// The placing walk from SesionEnCurso down. Returns when the walk is done
// (true) or stopped (false).
bool PonerTodas(GenerationRun &run);
// The end of a completed run: unplaced rings forget their chosen teacher
// and room; answers how many real pieces stay unplaced.
int FinGeneracion(GenerationRun &run);
// Real pieces not placed.
int SesionesSinColocar();
