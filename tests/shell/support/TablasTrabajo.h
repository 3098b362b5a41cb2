#pragma once

// The data module over a program folder of its own, installed as DataMod for
// as long as it lives, with the two working tables a document's reading
// fills made empty from the catalogue.

#include "database/Catalogo.h"
#include "database/DataMod.h"

#include "platform/dbase/Table.h"

#include <QByteArray>
#include <QDir>

#include <vector>

class TablasTrabajo
{
public:
    explicit TablasTrabajo(const QString &carpeta) : datos(carpeta)
    {
        QDir().mkpath(carpeta);
        for (const dbase::Table *tabla : {&datos.TablaDepart, &datos.TablaTextosCelda})
            datos.Database.createTable(tabla->tableName(), ArchivoDeTrabajo(tabla->tableName())->definicion);
        DataMod = &datos;
    }
    ~TablasTrabajo() { DataMod = nullptr; }
    TablasTrabajo(const TablasTrabajo &) = delete;
    TablasTrabajo &operator=(const TablasTrabajo &) = delete;

    // The values of one column in the table's order.
    static std::vector<QByteArray> columna(dbase::Table &tabla, QByteArrayView campo)
    {
        std::vector<QByteArray> valores;
        tabla.open();
        for (tabla.first(); !tabla.eof(); tabla.next())
            valores.push_back(tabla.fieldByName(campo).asBytes());
        tabla.close();
        return valores;
    }

    TDataMod datos;
};
