#pragma once

// Which timetables a print run prints. The one-per-page run and its PDF
// export share one selection; the several-per-page run keeps its own, with
// fewer rules. Every text is Windows-1252 and may be of any length.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

enum class TipoImpresion
{
    UnoPorPagina,    // one teacher, group or room on each page
    VariosPorPagina, // a row for each of them
};

struct SeleccionImpresion
{
    bool SoloActual = false; // one per page: only the timetable shown
    int Desde = 0;           // a range of timetables counted from 1,
    int Hasta = 0;           // used when both are above 0
    QByteArray ListaAbrev;   // ",A1,B2,"; empty: no list
    QByteArray FiltroDepart; // teachers of this department; empty: all
    QByteArray AbrevActual;  // the owner shown when the run started
    // One per page: the records of the pass met so far. Several per page:
    // the rows of the current page part met so far.
    int NumHorario = 0;
};

// The selection of each kind of run; a run resets it before it starts.
SeleccionImpresion &SeleccionDe(TipoImpresion tipo);

// What the user typed in the print settings.
struct TextosSeleccion
{
    bool SoloActual = false;
    QString Desde;
    QString Hasta;
    QString Lista; // abbreviations separated by commas
    QString Depart;
};

// The selection the texts ask for. A range end is read as a whole number
// after leading blanks and an optional sign, up to the first other
// character: 0 when there is no digit. The list loses its trailing blanks and
// is framed by commas; a blank after a comma belongs to the next
// abbreviation. The department counts only when teachers are printed.
SeleccionImpresion LeerSeleccion(const TextosSeleccion &textos, bool profesores);

// A record (one per page) or row (several per page) the report meets.
struct FichaImpresion
{
    QByteArrayView Abrev;
    QByteArrayView Depart; // a teacher's department
    // One per page: the abbreviation names a record of the timetable.
    bool EnHorario = true;
};

// Counts the record or row in sel.NumHorario, unless a one-per-page record
// is not in the timetable, and answers whether its timetable is printed.
// The first rule that applies decides: one per page, an abbreviation
// starting with '*' is never printed, and with SoloActual only AbrevActual
// is; then the range, when set; else the list, when set; else the
// department, compared without regard to case.
bool SeImprime(SeleccionImpresion &sel, TipoImpresion tipo, const FichaImpresion &ficha);
