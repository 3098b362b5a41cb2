/*
 * Adds findings to the error table held by the data module and raises two flags while doing so.
 * HayErrores goes back to 0 in VaciarErrores, while ErroresAsig is raised here and the emptying
 * leaves it as it is.
 */
#include "database/Error.h"

#include "database/DataMod.h"

#include "database/ComprobarSeccion.h"

#include <QByteArrayView>

int HayErrores = 0;
int ErroresAsig = 0;

namespace {

dbase::Table &tablaErrores()
{
    dbase::Table &tabla = DataMod->TablaErrores;
    // The error grid keeps the list open; a check run without it opens the list itself.
    if (!tabla.isActive())
        tabla.open();
    return tabla;
}

} // namespace

void AnotarError(const char *texto, const char *tabla, int linea, int item)
{
    dbase::Table &errores = tablaErrores();
    errores.append();
    errores.fieldByName("TABLA").setBytes(tabla);
    errores.fieldByName("LINEA").setInt(linea);
    errores.fieldByName("ITEM").setInt(item);
    errores.fieldByName("TEXTO").setBytes(texto);
    errores.post();

    if (linea >= 0)
        HayErrores = 1;
    if (QByteArrayView(tabla) == "ASIG" && QByteArrayView(texto) != EncabezadoAsig())
        ErroresAsig = 1;
}

void VaciarErrores()
{
    dbase::Table &errores = DataMod->TablaErrores;
    // The emptying needs the table closed and then opened for the blank row, so its earlier state
    // is kept and restored at the end.
    const bool abierta = errores.isActive();
    errores.close();
    DataMod->VaciarTabla(errores);
    errores.open();
    errores.append();
    errores.post();
    if (!abierta)
        errores.close();
    HayErrores = 0;
}
