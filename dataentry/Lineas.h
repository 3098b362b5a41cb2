#pragma once

// The class lines between the core records and the rows of the working table
// asig.dbf, and the small rules of their grids. No widgets: the page's
// handlers and the tests use them alike.

#include "database/VentanaDatos.h"

#include "core/Registros.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <array>
#include <optional>

namespace dbase {
class Field;
class Table;
}

// The group whose level and course the subject picker offers, and that level
// and course; set as the picker opens, read by its level button.
extern QByteArray GrupoFiltroAsig, NivelFiltroAsig, CursoFiltroAsig;

// The sort keys of a line's row: the N of its teacher, group and room, or
// Indeterminado (a teacher or room still to be chosen, several rooms) and
// Ninguno (none, or a name that names nothing).
struct ClavesOrdenLinea
{
    int profn;
    int grupn;
    int aulan;
};
ClavesOrdenLinea ClavesOrden(const Asig &a);

// The fields of a lines table, looked up once for many of its rows: valid
// while the table stays open.
struct CamposLinea
{
    explicit CamposLinea(dbase::Table &lineas);

    dbase::Table &tabla;
    dbase::Field &n, &id, &asig, &nomAsig, &grup, &prof;
    std::array<dbase::Field *, 5> aulas;
    dbase::Field &activ, &nalum, &nhoras, &sesi, &tipo, &ncon, &sesicon, &nconflex, &nivelcon, &edificio, &pref,
        &profn, &grupn, &aulan, &cuad1, &cuad2, &marca, &cconcierto;
    // Every field of the kind the lines table gives it and writable, as
    // they were when looked up: LineaAFila lays such a row out at once.
    bool escribibles;
};

// Every field of the record as AsigVacia leaves it but Pref and Cuad, which
// keep what they hold: the record before a row is read into it.
void VaciarLinea(Asig &a);

// Writes every field of the row being appended from the core record, N2
// left blank: n is its row number. Pref shows as its display text, Cuad as far
// as the week reaches.
void LineaAFila(const Asig &a, int n, const CamposLinea &fila);

// Reads the current row into the record (its Pref and Cuad are kept, every
// other field is written again): the abbreviations and their indices, the
// rooms packed to the front, the numbers with their sentinels. id becomes its ID.
void FilaALinea(const CamposLinea &fila, int id, Asig &a);

// The abbreviations FilaALinea looks up, hashed once for a walk over many
// rows: valid while the subject names, groups, teachers and rooms stay as
// they were.
struct AbreviaturasLinea
{
    IndiceAbreviaturas asignaturas{NomAsgs};
    IndiceAbreviaturas grupos{Grupos};
    IndiceAbreviaturas profes{Profes};
    IndiceAbreviaturas aulas{Aulas};
};
void FilaALinea(const CamposLinea &fila, int id, Asig &a, const AbreviaturasLinea &abreviaturas);

// While one lives, every row FilaALinea reads without an index of its own
// looks its abbreviations up in this one, hashed once: for a walk over many
// rows that changes no subject name, group, teacher or room.
class RecorridoLineas
{
public:
    RecorridoLineas();
    ~RecorridoLineas();
    RecorridoLineas(const RecorridoLineas &) = delete;
    RecorridoLineas &operator=(const RecorridoLineas &) = delete;

    // The index of the walk in course, none outside one.
    static const AbreviaturasLinea *abreviaturas();

private:
    AbreviaturasLinea m_abreviaturas;
    const AbreviaturasLinea *m_anterior;
};

// What the commit of a row writes back into it: the packed rooms, the sort
// keys, and the connection numbers in their three-digit form. The row is in
// edit or insert mode.
void DerivadosAFila(const Asig &a, dbase::Table &tabla);

// The sessions a line of nhoras hours takes when the user gives none: single
// hours up to 14 hours, pairs up to 28, nothing beyond.
QString SesionesPorDefecto(QStringView nhoras);

// The key a lines grid lets through in the column of campo: itself, another
// one ('"' becomes the half-hour mark), or none.
std::optional<QChar> TeclaLinea(QByteArrayView campo, QChar tecla);

// The edit mask of a column of the lines tables, empty when it has none;
// NCONFLEX has one on the class-lines page's table only.
QString MascaraLinea(QByteArrayView campo, bool tablaAsig);
// Whether texto fits the column's mask; an empty text always does.
bool CabeEnMascara(QByteArrayView campo, bool tablaAsig, const QString &texto);

// The filter text of the combos over the class lines: subject, teacher,
// group, first room and connection terms joined with AND. A quote in a value
// is doubled; a connection is written in three digits, on NCONFLEX when the
// connection is flexible; a connection that is no number from 1 to 999 adds
// nothing. Empty when no combo counts.
QString ExpresionFiltroCombos(const FiltrosAsig &filtros);
