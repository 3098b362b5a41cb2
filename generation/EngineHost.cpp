/*
 * Stands in for the generation window with plain members: calls from the search are counted or
 * stored, and replies come from queues filled beforehand. The hooks alAtender, alVerCambios and
 * alTerminar let the owner act in the middle of a run. Turning anotarHistoria off stops the lists
 * of attempts, progress and failures, but not finales or preguntasAula.
 */
#include "generation/EngineHost.h"

#include "generation/RelojSinVentana.h"

#include <algorithm>

HeadlessHost::HeadlessHost()
{
    // The window opens showing the settings the program starts with.
    MostrarCondiciones(AjustesGeneracion{}, m_ventana);
}

void HeadlessHost::AtenderMensajes()
{
    ++atenciones;
    if (relojSinVentana)
        relojSinVentana->atender();
    if (alAtender)
        alAtender();
}

int HeadlessHost::contarSinAtender(int hasta)
{
    // A test acts at every call, and the clocks at every so many.
    if (alAtender || hasta <= 0)
        return 0;
    int contadas = hasta;
    if (relojSinVentana) {
        // With hasta 64 and sinLeerReloj giving 10, atenciones rises by 10, as that many calls
        // would have raised it.
        contadas = int(std::min<long long>(hasta, relojSinVentana->sinLeerReloj()));
        relojSinVentana->anotarMemoria();
    }
    atenciones += contadas;
    return contadas;
}

void HeadlessHost::ponerEtiqueta(EtiquetaGenerar etiqueta, const QByteArray &texto)
{
    etiquetas[std::size_t(etiqueta)] = texto;
    // The prohibitions label comes last in every attempt of the simple search.
    if (anotarHistoria && etiqueta == EtiquetaGenerar::Prohib && !texto.isEmpty())
        intentos.push_back(etiquetas[0] + ' ' + etiquetas[1] + ' ' + etiquetas[2] + ' ' + etiquetas[3] + ' '
                           + etiquetas[4] + ' ' + etiquetas[5]);
}

void HeadlessHost::MostrarProgreso(int sesion)
{
    if (anotarHistoria)
        progreso.push_back(sesion);
}

void HeadlessHost::InformarFallo(int sesion)
{
    if (anotarHistoria)
        fallos.push_back(sesion);
}

int HeadlessHost::VerCambios(int)
{
    // The hook runs before the queue is looked at, so it can still supply this call's answer.
    if (alVerCambios)
        alVerCambios();
    if (respuestasVerCambios.empty())
        return 2;
    const int r = respuestasVerCambios.front();
    respuestasVerCambios.pop_front();
    return r;
}

RespuestaAula HeadlessHost::SeleccionarAula(const PreguntaAula &pregunta)
{
    preguntasAula.push_back(pregunta);
    if (respuestasAula.empty())
        return {};
    const RespuestaAula r = respuestasAula.front();
    respuestasAula.pop_front();
    return r;
}

void HeadlessHost::FinGeneracion(int sinColocar)
{
    // Stored first, so alTerminar finds this run's count at the back of finales.
    finales.push_back(sinColocar);
    if (alTerminar)
        alTerminar();
}
