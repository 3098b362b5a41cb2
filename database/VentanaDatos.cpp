#include "database/VentanaDatos.h"

namespace {

VentanaDatos sinVentana;
VentanaDatos *instalada = nullptr;

} // namespace

VentanaDatos &ventanaDatos()
{
    return instalada ? *instalada : sinVentana;
}

void setVentanaDatos(VentanaDatos *ventana)
{
    instalada = ventana;
}
