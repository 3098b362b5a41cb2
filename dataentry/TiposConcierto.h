#pragma once

// The concert types between the core's Conciertos and the working table
// Concierto.dbf. A row and its record are tied by the row's ID.

namespace dbase {
class Table;
}

// Concierto.dbf refilled from the records in use, numbered 1, 2, ...
void ConciertoATabla();
// The row tabla stands on into record id: the code cut to the record's 10
// characters, the description to its 52. NConciertos is left to the caller.
void ConciertoAMemoria(dbase::Table &tabla, int id);
// Every record freed, then every row whose ID the table can hold carried in;
// NConciertos one past the highest. The check of the concert types runs after.
void ConciertosAMemoria();
