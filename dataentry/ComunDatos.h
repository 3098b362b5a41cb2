#pragma once

// What the data-entry window's sources share: the data module they edit and
// the translated texts they show.

#include "database/DataMod.h"
#include "database/Protegido.h"

#include "core/Idioma.h"

#include "platform/Cp1252.h"

#include <QString>

inline TDataMod &dm()
{
    return *DataMod;
}

inline QString texto(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}
