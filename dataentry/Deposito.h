#pragma once

// The deposit of the row commands: Deposito.dbf, a plain table beside the
// page's table with that table's fields, which holds the rows last cut,
// copied, suppressed or replicated. No widgets: the window's commands and
// the tests share these.

#include "core/Patrones.h"

#include "platform/dbase/FieldDef.h"

#include <array>

namespace dbase {
class Table;
}

// Whether two tables differ in their number of fields or, at some position,
// in a field's type or size; names are not compared.
bool EstructuraDistinta(const dbase::TableDef &a, const dbase::TableDef &b);

// deposito pointed at Deposito.dbf in tabla's database, open and empty, with
// tabla's fields in order. A file that is missing, cannot be opened or
// differs from tabla is made anew. Throws the table layer's DatabaseError
// when the file can be neither emptied nor made.
void PrepararArchivoDeposito(dbase::Table &deposito, dbase::Table &tabla);

// The fields of the row desde stands on into the row hacia is writing, by
// position, as far as both tables have fields.
void CopiarCampos(dbase::Table &desde, dbase::Table &hacia);

// The time conditions of a class line, which its row shows only in part:
// carried beside each deposit row so that a pasted copy keeps them.
struct CondicionesLinea
{
    std::array<char, TamPref> Pref{};
    std::array<char, TamCuad> Cuad{};
};
