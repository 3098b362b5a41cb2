#pragma once

// The undo log of hand changes (ListaDeshacer, NumPasos, PasoActual of
// core/Tablas.h): the solution windows record each change as one step of
// entries, and the main window's Deshacer and Rehacer replay the steps
// backwards and forwards by moving whole session rings. PasoActual counts the
// steps applied; steps numbered PasoActual and above are undone.

// The answer of AnotarDeshacer when the log has no free entry.
inline constexpr int LogDeshacerLleno = -1;

// Appends one entry to the step being recorded: the session (or -1) moved
// from origen to destino (slot positions, -1 for none), or the free text (or
// -1), seen in the view kind vista. Undone steps are dropped first. The
// caller adds 1 to NumPasos after the last entry of its step. Answers the
// step's number, or LogDeshacerLleno when the log is full: then nothing is
// written, yet the step still counts, and replaying it moves nothing.
int AnotarDeshacer(int vista, int sesion, int texto, int origen, int destino);

// Takes the last applied step back: every ring of the step out, then each
// back at its origin. False with no step applied.
bool DeshacerPaso();
// Applies the first undone step again: every ring of the step out, then each
// at its destination. False with no step undone.
bool RehacerPaso();

// Frees every entry: nothing to undo or redo.
void VaciarDeshacer();
