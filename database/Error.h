#pragma once

// The error list of the data check: one row of errores.dbf per finding, with
// the text shown to the user, the section's table name, the 0-based grid row
// of the faulty record (LINEA, -1 in headings) and the grid column to focus
// (ITEM, -1 for none).

// 1 once a finding with a grid row has been written since it was last
// cleared: such a finding stops the generation.
extern int HayErrores;
// 1 once a class-line finding has been written since the class-line check
// last cleared it.
extern int ErroresAsig;

// Appends one finding to TablaErrores of the data module, opening the table
// when no one has. texto and tabla are Windows-1252 texts; the table keeps
// the first 150 bytes of texto.
void AnotarError(const char *texto, const char *tabla, int linea, int item);

// Empties the error list down to one empty row and clears HayErrores; the
// main window calls it before every complete check.
void VaciarErrores();
