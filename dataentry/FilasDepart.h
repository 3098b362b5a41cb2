#pragma once

// The department rows between the core's AsigDeparts and the working table
// AsigDepart.DBF, which holds the rows of every department; the departments
// page only filters it.

#include <QByteArray>
#include <QString>

// AsigDepart.DBF refilled from the records in use, numbered 1, 2, ... in
// record order over all departments.
void AsigDepartATabla();
// The row TablaAsigDepart stands on into record id. Nothing for an id
// outside the table nor for a row whose ASIG is "-", "." or empty. A PRn that
// names no teacher (or only matches as a pattern) keeps its text, with no
// teacher index, NGRn 0 and GRn empty; THORAS is cut to whole hours.
void AsigDepartAMemoria(int id);
// Every record freed, then every row of every department carried in its
// order; the table's filter and row are as they were after.
void AsigDepartsAMemoria();
// NAsigDeparts one past the highest record in use.
void RecontarAsigDeparts();

// The filter of the department rows of dep, a quote in the name doubled.
QString FiltroDepart(const QByteArray &dep);
// The half-hours of the rows' hours text times the groups, in hours: THORAS
// of a row.
double HorasTotalesFila(const QByteArray &nhoras, int ngrupos);
