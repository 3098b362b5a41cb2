#pragma once

// The teachers, groups and rooms of the core as rows of the working tables
// prof.dbf, grup.DBF and aula.DBF (identifier, number, abbreviation and
// names), replacing the rows they held. Written through tables of its own,
// so that the data module's row events stay out. Until the data-entry
// window fills its pages, this is what the solution windows navigate.
void EntidadesATablas();
