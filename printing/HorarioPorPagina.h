#pragma once

// The one-timetable-per-page report of teachers (tipo 1), groups (2) or
// rooms (3), built over the kind's working table and run by the print
// command or rendered to PDF.

#include <QByteArray>

#include <functional>

struct ModeloCelda;
class TFormHorario;

namespace report {
class PdfEngine;
}

// The program's one PDF engine: the e-mail of timetables names its file.
report::PdfEngine &gtPDFEngine1();

// The layout model of the last run, and whether it printed in colour (the
// PDF export keeps what the last print run left).
extern ModeloCelda *ModeloImpresion;
extern bool ImprimirColor;

// The current layout model of view kind tipo.
ModeloCelda &ModeloActualDe(int tipo);

// The selection reset, with AbrevActual the owner of kind tipo that the
// solution window shows (empty without one).
void ReiniciarSeleccion(int tipo);

// Makes the report of kind tipo over its working table, in the order the
// data-entry grid shows the rows, lays it out from ModeloImpresion and hands
// it to salida. An error of the report or table layer is shown once in the
// application's error box and nothing is printed or written.
void EjecutarHorario(int tipo, const std::function<void(TFormHorario &)> &salida);

// The timetables of the comma-framed abbreviation list lista into the file
// named on gtPDFEngine1, without a dialog or preview; the engine's "open
// after create" is left as it was, and the file is never opened.
void ExportarHorarioPDF(int tipo, const QByteArray &lista);
