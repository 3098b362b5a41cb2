#pragma once

// What the importers share: the folders they read, the working tables they
// write and the start of an imported document.

#include "database/EscrituraAplazada.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/SteadyRead.h"

#include <QByteArray>
#include <QString>

// The exchange folder ZTEMP at the root of the current drive, for the life of
// the object.
class CarpetaIntercambio : public dbase::Database
{
public:
    CarpetaIntercambio();
};

// Every cell of an availability pattern permitted.
QByteArray PatronVacio();

// A whole number as a text field holds it.
QByteArray TextoEntero(int n);

// Empties the core for a new document.
void VaciarNucleo();

// The core holds an open, unmodified document whose keys are to be resolved.
void AbrirDocumentoImportado();

// The status-line text while an import runs.
QByteArray TextoImportando();

// When fuente exists in origen: empties the working table destino and appends
// one row per source row, in source order, filled by fila(source, target, i)
// with i counting the source rows from 0. The table is written whole: a
// failure on the way leaves it as it was. A deferral of the table holds the
// rows for a later write (see EscrituraAplazada).
template <class Fila>
void CopiarTabla(dbase::Database &origen, const QString &fuente, const QString &destino, Fila fila);

// The working database of the data module.
dbase::Database &BaseTrabajo();

template <class Fila>
void CopiarTabla(dbase::Database &origen, const QString &fuente, const QString &destino, Fila fila)
{
    if (!origen.tableExists(fuente))
        return;
    dbase::Table entrada(origen.name(), fuente);
    entrada.open();
    const dbase::SteadyRead lectura(origen, fuente);
    EscrituraEntera escritura(BaseTrabajo(), destino);
    BaseTrabajo().emptyTable(destino);
    dbase::Table salida(BaseTrabajo().name(), destino);
    salida.open();
    salida.reserve(entrada.recordCount());
    int i = 0;
    for (entrada.first(); !entrada.eof(); entrada.next(), ++i) {
        salida.append();
        fila(entrada, salida, i);
        salida.post();
    }
    escritura.commit();
}
