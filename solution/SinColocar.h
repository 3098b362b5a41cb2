#pragma once

// The list of the unplaced sessions of one teacher, group or room that the
// session information window shows, kept in its own dBase file beside the
// reports'. Plain functions: the window and the bench share them.

#include "core/Registros.h"

#include <vector>

namespace dbase {
class Table;
}

// Points tabla at "SinColoc2.dbf" of the database "Zentos" and opens it on
// its index NUM, emptied. A file that is missing, cannot be opened or lacks
// a field is made anew with the fields and indexes of the unplaced-sessions
// report (SinColoc.DBF): its rows are rebuilt on every fill, so nothing is
// lost. Throws dbase::DatabaseError when even the new file cannot be opened.
void AbrirTablaSinColocar(dbase::Table &tabla);

// Appends to the open table, numbered from 1, every unplaced session of
// record `indice` of `entidades` (Profes, Grupos or Aulas): its reassigned
// entity when it has one, else its own, which must be a definite one, so a
// session whose teacher or room is still to be chosen is listed under none.
// A later piece is listed only when its class line has no first piece.
// Answers the rows appended.
int LlenarSinColocar(dbase::Table &tabla, const std::vector<Entidad> &entidades, int indice);
