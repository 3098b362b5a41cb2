#pragma once

// The importers of the import command. Each empties the core and refills the
// working tables of the data module (which must exist) from another
// program's tables, replacing every working table whose source exists and
// never merging. "Importando" and the hourglass stay while they work and go
// on every way out; an error of the table layer or of a number that is none
// ends the import and reaches the caller, with what was written until then
// left in the working tables.

// Subject names, groups, teachers and rooms from the exchange tables of \ZTEMP.
void LeerTablasIntercambio();

// The whole import of the exchange tables: the master data, class lines,
// concert types and the timetable structure, then the general parameters.
// Returns 1.
int ImportardatosGestion();

// The older exchange format: copies of the working tables in the program
// folder's Import folder, after the general parameters. Returns 1.
int ImportarDatosGestionM10();

// The group organiser's tables: the master data of the exchange tables and
// class lines made from the group types, after the general parameters.
void ImportarDatosGrupos();
