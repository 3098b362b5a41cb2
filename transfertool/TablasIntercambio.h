#pragma once

#include "platform/dbase/FieldDef.h"

#include <QList>
#include <QString>

namespace dbase {
class Database;
}

// The tables the transfer tool writes in the exchange folder: the intake's
// tables that Zentowin imports and the tables only the tool reads back. Their
// fields, in order, are a contract with other programs that share the folder.
struct TablaIntercambio
{
    QString nombre; // in capitals, without extension
    QList<dbase::FieldDef> campos;
};

const QList<TablaIntercambio> &TablasIntercambio();
// Null for a name not among them (compared without regard to case).
const TablaIntercambio *BuscarTablaIntercambio(const QString &nombre);

// Deletes the table's .DBF and .MDX (in any case) when they exist.
void BorrarTablaIntercambio(dbase::Database &carpeta, const QString &nombre);

// Makes the table anew, empty and without index: deletes its .DBF and .MDX
// (in any case) when they exist and creates NOMBRE.DBF. Throws
// dbase::DatabaseError, as for a missing folder, and for an unknown name.
void CrearTablaIntercambio(dbase::Database &carpeta, const QString &nombre);
