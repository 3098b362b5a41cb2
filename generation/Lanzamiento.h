#pragma once

// A run as the launcher and the generation window drive it, with nothing
// drawn: what the launcher prepares before the window opens, what the window
// sets as it opens, and what its buttons and its one-second timer do. The
// window calls these from its handlers; tests and the benchmark call them
// with a clock of their own (the host's total clock).

#include "generation/Temporizador.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

class GenerationRun;

// The launcher's steps that need no window, in its order: the per-teacher
// tables reset and the run's grids built, the random source seeded (from
// the clock unless a seed is given), the keyword, no ring tried yet, the
// optional checks asked only before a fresh "PonerTodas", and the incidents
// table emptied, created first when the working folder has none. False
// after telling the user why the run cannot start.
bool PrepararLanzamiento(GenerationRun &run, const QByteArray &modo, std::optional<std::uint64_t> semilla = {});

// The run as a new window finds it: nothing run yet, the walk at the top of
// the session table, no search memory held, no restart pending, and the
// window's copies of the edited and current sessions.
void PrepararVentana(GenerationRun &run, int sesionEditada, int sesionActual);

// Generar: a run that stands starts afresh from the top, one that stopped
// goes on where it stood. What the dispatch answers (EjecutarModo).
bool BGenerarClick(GenerationRun &run);
// Saltar Sesión: the ring in hand is given up and the run goes on.
void BSigSesClick(GenerationRun &run);
// One tick of the timer at the host's clock: the ring in hand skipped past
// its time limit, or, once the wait after a failure is over, Generar again.
Temporizador::Accion Timer1Timer(GenerationRun &run);
