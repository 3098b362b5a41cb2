#pragma once

// The bridges between the core tables and the working tables of the pages:
// a fill writes a working table from the core, a commit carries a whole
// table (or the row it stands on) into the core. Plain functions over the
// data module's tables, so that the window and the tests share them.

#include "core/Patrones.h"

#include <QByteArray>

#include <cstdint>

namespace dbase {
class Table;
}

enum class ClaseEntidad { Prof, Grup, Aula };

// The used slots of a pattern (NumDias x NumHoras x 2) as a teacher's row
// keeps them: the first 200 in CUAD1, the rest in CUAD2.
struct PartesCuad
{
    QByteArray cuad1, cuad2;
};
PartesCuad PartirCuad(const char (&cuad)[TamCuad]);

// The teachers, groups or rooms table emptied and refilled from the core in
// record order, with the "*" row of its option after them (N 0, so it shows
// first). The row numbers of the check follow the records.
void EntidadesATabla(ClaseEntidad clase);
// Every row of the table, in its order, into the record of its ID; the count
// rebuilt from the rows, the "*" row left out. An empty groups table changes
// nothing. The section's check runs after.
void EntidadesAMemoria(ClaseEntidad clase);

// Nomasg.dbf refilled from the core. Colours out of range are mended in the
// record first: a background of white or more becomes the palette colour of
// the record, a text colour of white or more black, a style above 7 solid.
void NomAsgATabla();
// The whole table into the core, which keeps no subject name the table has
// not; the check runs after.
void NomAsgsAMemoria();
// The row TablaNomAsg stands on into record id; nothing for an id outside
// the table. A colour text that reads as no number is mended as the fill
// mends one out of range.
void NomAsgAMemoria(int id);
// Whether a class line takes subject name id as its activity.
bool ActividadUsada(int id);
// After NomAsgsAMemoria, with only the class lines changed since: the
// activity marks it would now give, read again for each row of the table
// without reloading the rest of the subject names.
void ActividadesAMemoria();

// NivCur.dbf made anew from the groups in abbreviation order: a first empty
// row, then each level with an empty course (modo 1 only) and each level
// with its course, once each whatever the letter case.
void CrearNivCur(int modo);

// What a renamed subject name, teacher, group or room rewrote in the core.
struct Renombrado
{
    bool lineas = false;   // class lines
    bool reparto = false;  // teacher-distribution rows
    bool depart = false;   // department rows
};

// The ABREV of subject name id into the texts that refer to it by index:
// ASIG of the class lines, ACTIV of those that take it as activity, ASIG of
// the distribution and department rows.
Renombrado RenombrarNomAsg(int id);
// The ABREV of entity id into PROF, GRUP or AULA0 of the class lines
// resolved to it; a teacher's also into PR1..PR10 of the distribution and
// department rows resolved to him.
Renombrado RenombrarEntidad(ClaseEntidad clase, int id);

// The level and course of the NivCur row picked into the row tabla stands
// on: campoNivel and campoCurso both take the picked row's, so a whole-level
// row leaves the course empty. The subject names' pickers and the teacher
// distribution's share it.
void PonerNivCur(dbase::Table &tabla, const char *campoNivel, const char *campoCurso);
