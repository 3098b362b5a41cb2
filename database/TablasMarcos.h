#pragma once

// The four working tables through which the general parameters edit the
// time frames: for each frame the periods of the day (number, label, start,
// length) and the name each period takes on each weekday. Row k of a table is
// the k-th period of the day: in-day slot k in half-hour mode, slot 2k
// otherwise. The core tables MarcosHorarios and DiasHoras stay the master.

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace dbase {
class Database;
class Table;
} // namespace dbase

struct TablaMarco
{
    const char *archivo;
    bool horas; // the periods; else the weekday names
    int marco;
};

// In the order in which they are filled and read back.
inline constexpr TablaMarco TablasMarcos[] = {
    {"horat1.DBF", true, 0},
    {"horat2.DBF", true, 1},
    {"diashoras1.DBF", false, 0},
    {"diashoras2.DBF", false, 1},
};

// The weekday columns of the name tables, from Monday.
inline constexpr const char *CamposDias[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};

// The in-day slots that have a row: the periods of the day.
std::vector<int> SlotsConFila();

// Replaces any earlier file of the table (its memo and tag list too) with an
// empty one.
void CrearTablaMarco(dbase::Database &database, const TablaMarco &cual);

// Empties the table and fills it from the core, one row per period; leaves it open.
void CargarTablaMarco(dbase::Table &tabla, const TablaMarco &cual);

// Copies the rows back into the core, row k into the k-th period. The number
// is not read back; a period without a row keeps its values.
void GuardarTablaMarco(dbase::Table &tabla, const TablaMarco &cual);

// The start of a period as every reader of it expects it, "HH:MM": "8:5"
// becomes "08:05". A text of another shape stays as it is.
QByteArray HoraConCeros(QByteArrayView hora);
