#pragma once

// The one entry point of automatic generation: every command that places or
// moves sessions by search launches a run with the keyword of its mode.

#include <QByteArray>

#include <cstdint>
#include <optional>

class GenerationRun;

// The program's run: its settings and state outlive every window.
GenerationRun &RunGeneracion();

// Brings the entered data into the core, checks it, shows the generation
// window modally for modo and, after it closed, opens a solution window and
// the incidents list when there is something to show.
void LanzarGeneracion(const QByteArray &modo);

// Launches seed the search with this number instead of the clock (tests
// compare runs); none goes back to the clock.
void setSemillaGeneracion(std::optional<std::uint64_t> semilla);
