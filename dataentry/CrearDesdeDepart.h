#pragma once

// Class lines made from the active department rows of one department: every
// row is checked against the school's groups and the timetable's size, its
// findings written to the error list; only when no row has one are the lines
// stored, each row giving one line per group it covers.

#include <QByteArray>

#include <vector>

// The IDs of the groups of level nivel and course curso that a group list
// ("A,C") names, one lookup per position after each comma and one for the
// empty letter after the last; free group records are never met.
std::vector<int> LeerListaGrupos(const QByteArray &nivel, const QByteArray &curso, const QByteArray &lista);

struct ResultadoCrearAsig
{
    enum class Estado {
        Errores,     // findings in the error list, nothing stored
        SinLineas,   // no active row gave a line
        SinRegistros, // faltan lines or distribution rows find no free record; nothing stored
        Creadas,
    };
    Estado estado = Estado::SinLineas;
    int faltan = 0;
};

// The rows of departamento in the core checked (under the heading "EN
// DEPARTAMENTOS") and, when none has a finding, turned into class lines: an
// existing line of the same subject and group only takes the new teacher.
// Rows whose teacher is still to be chosen write their teachers into the
// distribution row of their subject, level and course. The error list is
// emptied first.
ResultadoCrearAsig CrearAsignaturasDepart(const QByteArray &departamento);
