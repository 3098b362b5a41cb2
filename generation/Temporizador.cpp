/*
 * Compares the clock passed in with two stored start times, where -1 means none, and turns a tick
 * into at most one action for the caller.
 */
#include "generation/Temporizador.h"

#include "generation/GenerationRun.h"

void Temporizador::relojSesion(bool enMarcha, std::int64_t ahora)
{
    if (!enMarcha)
        m_inicioSesion = -1;
    else if (m_inicioSesion < 0)
        m_inicioSesion = ahora;
}

Temporizador::Accion Temporizador::onTick(GenerationRun &run, std::int64_t ahora)
{
    // The wait is taken in seconds as typed, the window allowing up to 99.
    const std::int64_t espera = run.Colocando ? std::int64_t(run.ajustes.TiempoParada) * 1000 : 1000;
    const std::int64_t limite = std::int64_t(run.ajustes.TiempoMaxSesion) * 60 * 1000;
    Accion accion = Accion::Nada;
    if (limite > 0 && m_inicioSesion >= 0 && ahora - m_inicioSesion > limite) {
        run.EstadoGeneracion = EstadoSaltar;
        accion = Accion::Saltar;
    }
    // Tested after the time limit, so when both run out the restart wins; clearing the time keeps
    // it to one restart per failure.
    if (run.ParadaUsuario == 0 && m_horaParada >= 0 && ahora - m_horaParada > espera) {
        m_horaParada = -1;
        run.EstadoGeneracion = EstadoParar;
        accion = Accion::Reanudar;
    }
    return accion;
}
