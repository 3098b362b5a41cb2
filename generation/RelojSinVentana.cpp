/*
 * Passes each clock reading to the host first, then to the run's timer, and last checks it against
 * the limit.
 */
#include "generation/RelojSinVentana.h"

#include "generation/Busqueda.h"
#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"

RelojSinVentana::RelojSinVentana(GenerationRun &run, HeadlessHost &host, std::int64_t limite, Reloj reloj)
    : m_run(run), m_host(host), m_limite(limite), m_reloj(std::move(reloj))
{
}

void RelojSinVentana::leerReloj()
{
    m_host.reloj = m_reloj();
    if (m_host.reloj >= m_proximoTic) {
        // Seconds missed between readings share one tick: with 1000 due, a reading of 3400 ticks
        // once and sets 4000.
        m_proximoTic = m_host.reloj - m_host.reloj % 1000 + 1000;
        m_run.temporizador.onTick(m_run, m_host.reloj);
    }
    if (m_host.reloj > m_limite && m_run.EstadoGeneracion == EstadoEnMarcha)
        BPararClick(m_run);
}
