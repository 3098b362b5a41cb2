#pragma once

// The teacher distribution between the core's AsigProfs and the working
// table AsigProf.dbf: which teachers share a subject of one level and course
// whose class lines leave the teacher to be chosen, and how many groups each
// one takes.

#include <QByteArray>
#include <QStringList>

// AsigProf.dbf refilled from the records in use, numbered 1, 2, ... in
// record order; a group count of 0 shows as an empty cell. The row numbers of
// the check follow the records.
void AsigProfATabla();
// The row TablaAsigProf stands on into record id. Nothing for an id outside
// the table nor for a row whose ASIG is "-", "." or empty. PRk "*" is stored
// empty; a PRk that names no teacher leaves teacher k Ninguno and its group
// count 0; a count that reads as no number counts 0.
void AsigProfAMemoria(int id);
// Every record freed, then every row carried in its order; the check runs
// after.
void AsigProfsAMemoria();
// The lines of the teachers page's list for the teacher abrev: one per place
// the teacher holds in a distribution row, "2 grups de MAT niv 1ESO cur A
// (6.0 h)", the hours those groups take.
QStringList RepartoDeProfesor(const QByteArray &abrev);
