#pragma once

// A timetable of fet-cl (its NAME_activities.xml: each activity's day, hour
// and room) laid onto the sessions built from a school that CargarEscuelaFet
// converted, so that the program's own rules can judge a timetable known to
// exist.

#include "EscuelaFet.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct HorarioColocado
{
    int anillos = 0;   // real rings of the sessions
    int colocados = 0; // rings placed where fet-cl put them
    int sinHora = 0;   // rings whose class line had no activity of their length left
};

// Places every ring of the built sessions (Sesiones) at the start fet-cl
// gave its first class line's activity of the ring's length, the room to
// choose set to fet-cl's where the line offers it. Nothing, with the reason
// in error, when xml is no fet-cl timetable.
std::optional<HorarioColocado> ColocarHorarioFet(const QByteArray &xml, const ResumenFet &escuela, QString &error);
