#pragma once

// The whole of the core's state at once: its tables, the week's structure,
// the option and state flags, the working records of the key assignment and
// the difficulty order, and the settings, all as the program has them when
// it starts. Tests, benchmarks and the generation begin from here.

// Resets everything and allocates the tables empty; false when memory runs
// out, with the tables then freed.
bool ReiniciarNucleo();

// Resets everything and frees the tables.
void LiberarNucleo();
