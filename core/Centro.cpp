/*
 * Both public readers share one registry lookup and differ only in the value name they pass; no
 * result is kept here between calls.
 */
#include "core/Centro.h"

#include "platform/Registro.h"

namespace {

QByteArray valorCentro(const ClavesCentro &claves, const QByteArray &valor)
{
    const RegistroMaquina registro;
    // The first existing key ends the search, so callers cannot tell a missing value from an empty
    // one.
    for (const QByteArray &clave : {claves.clave, claves.claveWow})
        if (registro.KeyExists(clave))
            return registro.ReadString(clave, valor).value_or(QByteArray());
    return {};
}

} // namespace

QByteArray IdCentroZentoControl(const ClavesCentro &claves)
{
    return valorCentro(claves, claves.valorId);
}

QByteArray NombreCentro(const ClavesCentro &claves)
{
    return valorCentro(claves, claves.valorNombre);
}
