#pragma once

#include <QByteArray>
#include <QString>

namespace dbase {
class Field;
}

// The numbers an import must not take as 0 when they are none: the stored
// text of field read as a number, empty being 0. A text that is no number
// throws dbase::DatabaseError naming the table, the field and the value.
double NumeroComprobado(const dbase::Field &campo, const QString &tabla);
// The same for a text read earlier from the field named campo.
double NumeroComprobado(const QByteArray &texto, const QByteArray &campo, const QString &tabla);
// The same for a whole number: a character field must hold one; a numeric
// field is rounded as the table layer rounds it.
int EnteroComprobado(const dbase::Field &campo, const QString &tabla);

// The whole hours of a class line's weekly hours, toward zero; as many as its
// three-place field holds at most.
int HorasEnteras(double horas);
