/*
 * Prepares the deposit table and copies rows by field position. PrepararArchivoDeposito opens an
 * existing file on trial, compares it through EstructuraDistinta, remakes it if unusable, then
 * empties and opens it. CopiarCampos then moves raw field bytes, which is why types and sizes must
 * agree while names need not.
 */
#include "dataentry/Deposito.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <algorithm>

namespace {

const QString ArchivoDeposito = QStringLiteral("Deposito.dbf");

int camposGuardados(const dbase::Table &tabla)
{
    return int(tabla.tableDef().fields.size());
}

} // namespace

bool EstructuraDistinta(const dbase::TableDef &a, const dbase::TableDef &b)
{
    if (a.fields.size() != b.fields.size())
        return true;
    for (qsizetype i = 0; i < a.fields.size(); ++i) {
        const dbase::FieldDef &x = a.fields[i];
        const dbase::FieldDef &y = b.fields[i];
        if (x.type != y.type || x.length != y.length || x.decimals != y.decimals)
            return true;
    }
    return false;
}

void PrepararArchivoDeposito(dbase::Table &deposito, dbase::Table &tabla)
{
    // Closed first, because the database and table name are about to change.
    deposito.close();
    deposito.setDatabaseName(tabla.databaseName());
    deposito.setTableName(ArchivoDeposito);
    dbase::Database &base = dbase::Database::get(tabla.databaseName());
    const dbase::TableDef definicion{tabla.tableDef().fields, {}, false};
    // A deposit left by an earlier run, or written over by another program,
    // is used only when it opens and has the page table's fields.
    bool util = false;
    if (base.tableExists(ArchivoDeposito)) {
        try {
            deposito.open();
            util = !EstructuraDistinta(deposito.tableDef(), definicion);
        } catch (const dbase::DatabaseError &) {
        }
        // The trial opening ends here, before the file is remade or emptied; a failed opening just
        // leaves util false.
        deposito.close();
    }
    if (!util)
        base.createTable(ArchivoDeposito, definicion);
    base.emptyTable(ArchivoDeposito);
    deposito.open();
}

void CopiarCampos(dbase::Table &desde, dbase::Table &hacia)
{
    const int campos = std::min(camposGuardados(desde), camposGuardados(hacia));
    for (int i = 0; i < campos; ++i) {
        const dbase::Field &origen = desde.field(i);
        dbase::Field &destino = hacia.field(i);
        // Null is carried over as null, not as the bytes behind it. The caller posts the row.
        if (origen.isNull())
            destino.clear();
        else
            destino.setBytes(origen.asBytes());
    }
}
