/*
 * Print bits already in color are masked away first, so only imprimirEnColor can put
 * ColorAlImprimir back.
 */
#include "printing/ColorImpresion.h"

#include "core/ModeloCelda.h"

std::uint8_t ColorTrasImpresion(std::uint8_t color, bool imprimirEnColor, bool borrador)
{
    if (borrador)
        return 0;
    std::uint8_t nuevo = color & ColorEnPantalla;
    if (imprimirEnColor)
        nuevo |= ColorAlImprimir;
    return nuevo;
}
