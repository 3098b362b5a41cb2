#pragma once

// The lines of a free text as the session dialogs write them, and the table
// of every line typed before, which their text boxes offer again.

#include "core/Registros.h"

#include <QByteArray>
#include <QStringView>

namespace dbase {
class Table;
}

// The most bytes line `linea` (0 to 4) holds before its terminating zero:
// 25, the fifth line 24, so that the time frame that follows it stays.
int LargoLineaTexto(int linea);

// What a box gives line `linea`: Windows-1252 ('?' for a character it
// lacks), cut to the line's length.
QByteArray LineaTexto(QStringView texto, int linea);

// Line `linea` of t := texto, cut as above, the rest of the line zeroed; the
// time frame byte is kept.
void PonerLineaTexto(TextoLibre &t, int linea, QStringView texto);

// The time frame byte of t, the last of its fifth line.
void PonerMarcoTexto(TextoLibre &t, int marco);

// Appends a non-empty line to the open texts table (field TEXTO, current
// index TEXTO) unless it holds it already; nothing on a closed table.
void AnadirTextoCelda(dbase::Table &tabla, const QByteArray &linea);
