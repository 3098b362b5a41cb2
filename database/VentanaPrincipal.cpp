/*
 * Holds the installed main window's address, with a do-nothing default object when none is set.
 */
#include "database/VentanaPrincipal.h"

namespace {

VentanaPrincipal sinVentana;
VentanaPrincipal *instalada = nullptr;

} // namespace

VentanaPrincipal &ventanaPrincipal()
{
    return instalada ? *instalada : sinVentana;
}

void setVentanaPrincipal(VentanaPrincipal *ventana)
{
    instalada = ventana;
}
