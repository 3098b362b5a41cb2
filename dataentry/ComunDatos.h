#pragma once

// What the data-entry window's sources share: the data module they edit and
// the translated texts they show.

#include "database/DataMod.h"
#include "database/Protegido.h"

#include "core/Idioma.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <QString>

inline TDataMod &dm()
{
    return *DataMod;
}

inline QString texto(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

// A table ordered by one of its fields: by its index of that name when it has
// one, else by the field itself.
inline void ordenar(dbase::Table &tabla, const QString &campo)
{
    if (!tabla.isActive() || campo.isEmpty())
        return;
    if (tabla.indexNames().contains(campo, Qt::CaseInsensitive))
        tabla.setIndexName(campo);
    else
        tabla.setIndexFieldNames(campo);
}
