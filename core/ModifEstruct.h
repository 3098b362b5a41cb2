#pragma once

// Inserting or deleting one period of the day or one day of the week in a
// timetable that already holds data and a solution. The patterns and the
// first-period conditions of the groups, teachers and rooms, the cuts, the
// positions in the connection grids, the placed pieces and the free texts
// follow the change; what no longer fits is taken out, and the sessions are
// then rebuilt keeping what still fits. Periods and days are 0-based here.
//
// An operation that would leave the limits (a 21st period, an 8th day, a
// number past the last one, or no period or day at all) changes nothing and
// rebuilds nothing. The class lines are not touched.

// Before period p; p = NumHoras appends one at the end of the day.
void InsertarHora(int p);
void EliminarHora(int p);
// Before day d; d = NumDias appends one at the end of the week.
void InsertarDia(int d);
void EliminarDia(int d);
