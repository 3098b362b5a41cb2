#include "database/VentanaDatos.h"

#include "database/Comprobar.h"

namespace {

VentanaDatos sinVentana;
VentanaDatos *instalada = nullptr;

} // namespace

int VentanaDatos::ComprobarTodo()
{
    return ComprobarDatos();
}

VentanaDatos &ventanaDatos()
{
    return instalada ? *instalada : sinVentana;
}

void setVentanaDatos(VentanaDatos *ventana)
{
    instalada = ventana;
}
