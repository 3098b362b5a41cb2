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

void HeadlessHost::ponerEtiqueta(EtiquetaGenerar etiqueta, const QByteArray &texto)
{
    etiquetas[std::size_t(etiqueta)] = texto;
    // The prohibitions label comes last in every attempt of the simple search.
    if (etiqueta == EtiquetaGenerar::Prohib && !texto.isEmpty())
        intentos.push_back(etiquetas[0] + ' ' + etiquetas[1] + ' ' + etiquetas[2] + ' ' + etiquetas[3] + ' '
                           + etiquetas[4] + ' ' + etiquetas[5]);
}

int HeadlessHost::VerCambios(int)
{
    if (alVerCambios)
        alVerCambios();
    if (respuestasVerCambios.empty())
        return 2;
    const int r = respuestasVerCambios.front();
    respuestasVerCambios.pop_front();
    return r;
}

void HeadlessHost::FinGeneracion(int sinColocar)
{
    finales.push_back(sinColocar);
    if (alTerminar)
        alTerminar();
}
