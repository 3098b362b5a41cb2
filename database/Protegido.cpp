/*
 * Shows a table error's text, converted to Windows-1252, in a box with translated title.
 */
#include "database/Protegido.h"

#include "core/Idioma.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

void AvisarErrorTabla(const dbase::DatabaseError &error)
{
    Mensaje(toCp1252(error.message()), TextoTraducido("SAtencion", "Atenci\xF3n"), MB_OK | MB_ICONSTOP);
}
