#pragma once

// The class lines the session editor shows beside a session: those of the
// session's connection (its flexible one first), or its own line alone,
// selected on the working class-line table by its key ranges.

#include "solution/Soluc2.h"

#include <cstdint>
#include <optional>

namespace dbase {
class Table;
}

// Selects in tabla (asig.DBF, open) the class lines of the connection of
// class line asig (its flexible one first), or that line alone, and leaves
// its cursor on the first row matching the session fields: the same
// subject and group, the teacher "*" or the same, the room "*" or the same
// (at the end when none matches). The number of the connection shown,
// Ninguno for the line alone; none when the line is not in the table, whose
// rows are then all shown on the index "ID".
std::optional<std::int32_t> SeleccionarLineasConexion(dbase::Table &tabla, std::int32_t asig,
                                                      const CamposSesionEdicion &campos);
