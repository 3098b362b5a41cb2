/*
 * Supplies what an import starts from: the exchange folder, the texts for blank patterns and whole
 * numbers, the emptying of the core, and the flags that then mark the imported document as open.
 */
#include "exchange/TablasImportacion.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "database/DataMod.h"
#include "database/Error.h"

#include "document/ServiciosDocumento.h"

CarpetaIntercambio::CarpetaIntercambio()
    : dbase::Database(QStringLiteral("\\ZTEMP"), QStringLiteral("\\ZTEMP"))
{
}

QByteArray PatronVacio()
{
    // The length is fixed at 200 dots, whatever the size of the week.
    return QByteArray(200, '.');
}

QByteArray TextoEntero(int n)
{
    return QByteArray::number(n);
}

void VaciarNucleo()
{
    HayErrores = 0;
    VaciarTablas();
    VaciarSolucion(true);
    MediasHoras = 0;
}

void AbrirDocumentoImportado()
{
    HorarioAbierto = 1;
    SesionesCreadas = 0;
    Modificado = 0;
    SesionesAlDia = 0;
    ArchivoModificado = 0;
    ClavesPendientes = 1;
    serviciosDocumento().PonerTitulo();
}

QByteArray TextoImportando()
{
    return TextoTraducido("SImportando", "Importando");
}

dbase::Database &BaseTrabajo()
{
    return DataMod->Database;
}
