#pragma once

// The section checks of the entered data. Each walks one core table and
// writes a row of the error list for every fault it finds (never stopping at
// the first), repairing on the way what it can: trailing blanks, forbidden
// slot-pattern codes, the unused tails of the session texts. A finding
// carries the grid row of its record as the user sees it on the record's
// page. While ComprobarActivo is 0 the checks other than ComprobarMarcos do
// nothing.

#include "core/Tablas.h"

#include <array>
#include <cstdint>

// The grid row (from 1) of each record on its page, by record ID, as the
// last check or page filling numbered them; a record that was not met keeps
// its old number, and one never numbered (no page holds it) goes by its
// index + 1. Class lines keep theirs in AuxAsig::Linea.
extern std::array<std::int32_t, MaxNomAsgs> NumFilaNomAsg;
extern std::array<std::int32_t, MaxGrupos> NumFilaGrup;
extern std::array<std::int32_t, MaxProfes> NumFilaProf;
extern std::array<std::int32_t, MaxAulas> NumFilaAula;
extern std::array<std::int32_t, MaxAsigProfs> NumFilaAsigProf;
extern std::array<std::int32_t, MaxAsigDeparts> NumFilaAsigDepart;

void ComprobarNomAsg();
// Concert types have no numbered page: a finding's row is the record's slot.
void ComprobarConciertos();
// tipo is "Grup", "Prof" or "Aula" in any case; indice -1 checks every
// record, any other value that record alone. 1 when this call wrote a
// finding with a row; 0 otherwise, also when the page's table has no rows.
int ComprobarEntidades(const char *tipo, int indice);
// The periods of each time frame in use must not overlap. Runs whatever
// ComprobarActivo holds, after a key assignment has put the frames' minutes
// in place; every finding sets HayErrores although it names no row.
void ComprobarMarcos();
// Also recomputes NAsigs, and may switch MediasHoras on when a line uses a
// half hour. Reads the connection grids of the last key assignment.
void ComprobarAsig();
// Runs only while ProfIndet is on.
void ComprobarAsigProf();

// The full check of the data in the core, as the data-entry window runs it
// before a generation: the error list emptied, then every section check and
// the key assignment. Any finding sets HayErrores and lets the main window
// lay out its panels so that the list shows. Answers HayErrores.
int ComprobarDatos();
