#pragma once

// The subject timetable's table: horarioasig.dbf of the working database,
// one row per hour of the day (per half-hour in half-hour mode) with its
// slot of the day N, its ordinal Hora and, in the memos Dia1 to Dia7, one
// line per placed session of the subject starting there that day.

#include "platform/dbase/FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct Sesion;

inline constexpr char TablaHorarioAsig[] = "horarioasig.dbf";

dbase::TableDef DefinicionHorarioAsig();

// The teacher's name, then " (group-room)", " (group)" or " (room)" as the
// session has them; as generation resolves them, an index that names no
// entity counting as none.
QByteArray LineaSesionAsignatura(const Sesion &sesion);

struct HorarioAsignatura
{
    QString NombreAsig;
    // The most session lines in one cell, Saturday and Sunday included.
    int MaxLineas = 0;
};

// Builds the table anew for the subject name whose abbreviation is abrev;
// nothing when abrev is empty or names no subject. A table that cannot be
// written throws DatabaseError, an older table left as it was.
std::optional<HorarioAsignatura> CrearHorarioAsignatura(QByteArrayView abrev);
