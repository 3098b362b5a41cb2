#include "generation/EngineHost.h"

HeadlessHost::HeadlessHost()
{
    // The window opens showing the settings the program starts with.
    MostrarCondiciones(AjustesGeneracion{}, m_ventana);
}

void HeadlessHost::AtenderMensajes()
{
    ++atenciones;
    if (alAtender)
        alAtender();
}
