#pragma once

// One new timetable out of two saved ones, typically two parts of a school
// planned apart, the second placed after the first in the day. Records that
// both documents share (subject names, groups, teachers and rooms with the
// same abbreviation) are kept once; the second document's connections are
// renumbered where they collide; every hour of a document moves by the start
// hour chosen for it. Every message goes through Mensaje.

#include <QString>

// The first and last hour of the merged day (1-based), before the day is
// cut to its 20 hours. A start of 0 or less leaves its document out.
struct DiaFundido
{
    int primera = 0;
    int ultima = 0;
};
DiaFundido DiaDeFusion(int inicio1, int horas1, int inicio2, int horas2);

// The hours per day of the document at ruta, when it can be merged at all;
// 0 after telling the user why not.
int HorasDeHorario(const QString &ruta);

// Empties the core and builds in it the merge of the documents at ruta1 and
// ruta2, the first starting at hour inicio1 and the second at inicio2 of the
// merged day, and places their stored pieces again. True when merged: the
// core then holds an open, modified document whose teachers' departments and
// free-text lines have entered the working tables. False after telling the
// user why; the core is left empty.
bool FundirHorarios(const QString &ruta1, int inicio1, const QString &ruta2, int inicio2);
