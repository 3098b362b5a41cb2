#pragma once

// The window's clocks for a run with no window: the total clock follows the
// caller's clock, the run's one-second timer ticks as the window's would
// (so a ring past its time limit is skipped), and the run is stopped with
// Parar once a time limit has passed. Beside them, the highest search
// memory the window would have shown.

#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"

#include <algorithm>
#include <cstdint>
#include <functional>

class RelojSinVentana
{
public:
    using Reloj = std::function<std::int64_t()>; // milliseconds since the run began

    RelojSinVentana(GenerationRun &run, HeadlessHost &host, std::int64_t limite, Reloj reloj);

    // Called whenever the search lets the window act, once per candidate:
    // only every few candidates goes on to read the clock.
    void atender()
    {
        anotarMemoria();
        if (m_host.atenciones % EngineHost::CandidatosPorLectura == 0)
            leerReloj();
    }
    // How many of the next candidates attended do not read the clock.
    long long sinLeerReloj() const
    {
        return EngineHost::CandidatosPorLectura - 1 - m_host.atenciones % EngineHost::CandidatosPorLectura;
    }
    void anotarMemoria() { m_memoriaPico = std::max(m_memoriaPico, m_run.MemoriaBusqueda); }

    // The run's search memory at its highest over the candidates attended.
    std::int64_t memoriaPico() const { return m_memoriaPico; }

private:
    // Reads the clock, ticks the run's timer at each second and stops the
    // run once the time limit has passed.
    void leerReloj();

    GenerationRun &m_run;
    HeadlessHost &m_host;
    std::int64_t m_limite;
    Reloj m_reloj;
    std::int64_t m_proximoTic = 1000;
    std::int64_t m_memoriaPico = 0;
};
