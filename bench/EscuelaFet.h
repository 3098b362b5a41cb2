#pragma once

// A school of the open timetabler FET (a .fet file) laid into the core tables
// as class lines, so that the generation can be tried on schools it never
// saw. Only what both programs state the same way is kept:
//
// - the days and hours; the subjects, teachers and rooms in FET's order;
// - the groups: the activities that share students may not meet, so each
//   group is a set of activities any two of which share students, and
//   together the groups keep every such pair apart. Most schools come out
//   as their leaf groups; where subgroups cross (and in schools of single
//   students) fewer groups, named after their first year ("10A/2", "12A+/3"
//   when the school's years mix);
// - the parts of a split activity with the same time slots and rooms are
//   one class line of several sessions; the lines of one activity form a
//   connection, its teachers shared out over its lines round the groups;
//   a line whose parts FET does not keep on different days (minimum days
//   between them, 100%) is of type B, free to give two of them on one day;
// - activities starting together (100%, part by part) share a connection;
// - breaks and unavailable times of teachers, students and rooms, and an
//   activity's preferred time slots or starting time, become forbidden
//   cells; a teacher's daily maximum and days a week (as free days) become
//   the teacher's conditions.
//
// Constraints below 100% and every other kind are left out, and so are
// activities longer than nine hours, which a session list cannot spell.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

struct ResumenFet
{
    QString institucion;
    int actividades = 0; // active activities read
    int grupos = 0;
    int profes = 0;
    int aulas = 0;
    int lineas = 0;
    int conexiones = 0;
    // By class line: the FET activity behind each of its sessions, in the
    // order of its sessions.
    std::vector<std::vector<int>> actividadesDeLinea;
    // The names of the days, hours and rooms, as the .fet spells them.
    std::vector<std::string> dias, horas, aulasFet;
};

// Empties the core tables and fills them with the school of the .fet in xml;
// nombre names the file in the data comment. Nothing, with the reason in
// error, when xml is no FET school or the school does not fit the tables.
std::optional<ResumenFet> CargarEscuelaFet(const QByteArray &xml, const QString &nombre, QString &error);
