/*
 * Turns an error text into Windows-1252 bytes and shows it through Mensaje.
 */
#include "shell/ErrorAplicacion.h"

#include "shell/Main.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

void MostrarErrorAplicacion(const QString &texto)
{
    Mensaje(toCp1252(texto), TituloAplicacion, MB_OK | MB_ICONSTOP);
}
