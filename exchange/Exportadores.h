#pragma once

// The two writers of the export command. Each returns 1; an error of the
// table layer (a missing or damaged table, a missing field, a copy that could
// not be made) or of a number that is none leaves it as an exception, with
// what was written until then left in place.

#include <QLocale>

// The Export folder of the program folder: copies of the working tables of
// subject names, teachers, groups, rooms and class lines without the teacher
// and room "*", and Soluc.dbf with one row per piece of the timetable.
int Exportar();

// The exchange tables of \ZTEMP: the subject names, groups, teachers and rooms
// they lack appended, SOLUC made anew from the working one and filled with the
// timetable, and the days and periods brought up to date. Durations are read
// with the decimal separator of locale.
int Exportar2(const QLocale &locale = QLocale::system());
