#pragma once

// The generation window's one-second timer as a function of the run and the
// clock: the time limit of the ring in hand and the automatic restart after
// a failure. Times are milliseconds of the window's total clock, so tests
// and the window alike pass the clock in.

#include <cstdint>

class GenerationRun;

class Temporizador
{
public:
    enum class Accion { Nada, Saltar, Reanudar };

    // The session clock, as the search starts and stops it for each ring:
    // starting a clock that runs changes nothing, starting a stopped one
    // sets it to zero.
    void relojSesion(bool enMarcha, std::int64_t ahora);
    // The failure path stopped the run: a restart is pending from now.
    void fallo(std::int64_t ahora) { m_horaParada = ahora; }
    // Generar, Parar and the end of a run leave no restart pending.
    void sinReanudar() { m_horaParada = -1; }
    bool reanudacionPendiente() const { return m_horaParada >= 0; }

    // One tick at `ahora`. Saltar: the ring in hand ran past TiempoMaxSesion
    // and EstadoGeneracion is now 2. Reanudar: the wait after a failure is
    // over, EstadoGeneracion is 1 and the caller acts as Generar, which then
    // continues the interrupted run.
    Accion onTick(GenerationRun &run, std::int64_t ahora);

private:
    // Only a ring being placed is timed: a window left idle before its first
    // Generar must not turn that Generar into a continuation.
    std::int64_t m_inicioSesion = -1;
    std::int64_t m_horaParada = -1;
};
