#include "generation/Temporizador.h"

#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"
#include "generation/RelojSinVentana.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Accion = Temporizador::Accion;

constexpr std::int64_t segundo = 1000;
constexpr std::int64_t minuto = 60 * segundo;

struct Tick
{
    std::int64_t ahora;
    Accion accion;
    std::int32_t estado; // EstadoGeneracion after the tick
};

struct Reloj
{
    bool enMarcha;
    std::int64_t ahora;
};

struct CasoTemporizador
{
    const char *nombre;
    int colocando;
    int tiempoMaxSesion;
    int tiempoParada;
    std::vector<Reloj> reloj; // the search starting and stopping the session clock
    std::int64_t falloEn;     // -1: no failure
    int paradaUsuario;
    std::vector<Tick> ticks;
};

TEST(TemporizadorTest, TheTimeLimitOfARingAndTheRestartAfterAFailure)
{
    const CasoTemporizador casos[] = {
        {"no limit never skips", 1, 0, 10, {{true, 0}}, -1, 0, {{10 * 60 * minuto, Accion::Nada, EstadoEnMarcha}}},
        {"a ring past its minute is skipped", 1, 1, 10, {{true, 0}},
         -1, 0, {{minuto, Accion::Nada, EstadoEnMarcha}, {minuto + 1, Accion::Saltar, EstadoSaltar}}},
        {"an idle window is never timed", 1, 1, 10, {}, -1, 0, {{60 * minuto, Accion::Nada, EstadoEnMarcha}}},
        {"each ring is timed from its own start", 1, 1, 10, {{true, 0}, {false, 30 * segundo}, {true, 50 * segundo}},
         -1, 0,
         {{minuto + 1, Accion::Nada, EstadoEnMarcha}, {minuto + 50 * segundo + 1, Accion::Saltar, EstadoSaltar}}},
        {"starting a running clock keeps its start", 1, 1, 10, {{true, 0}, {true, 50 * segundo}},
         -1, 0, {{minuto + 1, Accion::Saltar, EstadoSaltar}}},
        {"a failure restarts after the wait, once", 1, 0, 10, {}, 100 * segundo, 0,
         {{110 * segundo, Accion::Nada, EstadoEnMarcha},
          {110 * segundo + 1, Accion::Reanudar, EstadoParar},
          {500 * segundo, Accion::Nada, EstadoParar}}},
        {"no restart after Parar", 1, 0, 10, {}, 0, 1, {{60 * minuto, Accion::Nada, EstadoEnMarcha}}},
        {"a moving mode restarts after one second", 0, 0, 10, {}, 0, 0,
         {{segundo, Accion::Nada, EstadoEnMarcha}, {segundo + 1, Accion::Reanudar, EstadoParar}}},
        {"a wait above a minute is kept as typed", 1, 0, 75, {}, 0, 0,
         {{75 * segundo, Accion::Nada, EstadoEnMarcha}, {75 * segundo + 1, Accion::Reanudar, EstadoParar}}},
    };
    for (const CasoTemporizador &c : casos) {
        SCOPED_TRACE(c.nombre);
        HeadlessHost host;
        GenerationRun run(host);
        run.Colocando = c.colocando;
        run.ajustes.TiempoMaxSesion = c.tiempoMaxSesion;
        run.ajustes.TiempoParada = c.tiempoParada;
        run.ParadaUsuario = c.paradaUsuario;
        Temporizador temporizador;
        for (const Reloj &r : c.reloj)
            temporizador.relojSesion(r.enMarcha, r.ahora);
        if (c.falloEn >= 0)
            temporizador.fallo(c.falloEn);
        for (const Tick &t : c.ticks) {
            SCOPED_TRACE(t.ahora);
            EXPECT_EQ(temporizador.onTick(run, t.ahora), t.accion);
            EXPECT_EQ(run.EstadoGeneracion, t.estado);
        }
    }
}

TEST(TemporizadorTest, GenerarOrPararLeavesNoRestartPending)
{
    HeadlessHost host;
    GenerationRun run(host);
    run.ajustes.TiempoParada = 10;
    Temporizador temporizador;
    temporizador.fallo(0);
    EXPECT_TRUE(temporizador.reanudacionPendiente());
    temporizador.sinReanudar();
    EXPECT_FALSE(temporizador.reanudacionPendiente());
    EXPECT_EQ(temporizador.onTick(run, minuto), Accion::Nada);
}

// With no window the clock is read while the search judges candidates:
// the run's timer still ticks every second, so a ring past its time limit
// is skipped, and the run is stopped at its own limit.
TEST(RelojSinVentanaTest, TicksTheRunsTimerAndStopsTheRunAtItsLimit)
{
    struct CasoReloj
    {
        const char *nombre;
        int tiempoMaxSesion;
        std::int64_t limite;
        std::int32_t estado;   // how the run was left
        std::int64_t desde;    // after this time, and within a second of it
        int paradaUsuario;
    };
    const CasoReloj casos[] = {
        {"a ring past its minute is skipped", 1, 60 * minuto, EstadoSaltar, minuto, 0},
        {"with no ring limit the run stops at its own", 0, 90 * segundo, EstadoParar, 90 * segundo, 1},
        {"the run's limit may come first", 1, 30 * segundo, EstadoParar, 30 * segundo, 1},
    };
    for (const CasoReloj &c : casos) {
        SCOPED_TRACE(c.nombre);
        HeadlessHost host;
        GenerationRun run(host);
        run.Colocando = 1;
        run.ajustes.TiempoMaxSesion = c.tiempoMaxSesion;
        std::int64_t ahora = 0;
        RelojSinVentana reloj(run, host, c.limite, [&] { return ahora; });
        host.relojSinVentana = &reloj;
        // The search starts timing the ring, then judges a candidate a
        // millisecond, its memory rising and falling; the highest it was
        // at a candidate is kept.
        run.relojSesion(true);
        std::int64_t pico = 0;
        while (run.EstadoGeneracion == EstadoEnMarcha && ahora < 2 * 60 * minuto) {
            ++ahora;
            run.MemoriaBusqueda = (ahora * 7919) % 1000;
            pico = std::max(pico, run.MemoriaBusqueda);
            host.AtenderMensajes();
        }
        EXPECT_EQ(reloj.memoriaPico(), pico);
        EXPECT_EQ(run.EstadoGeneracion, c.estado);
        EXPECT_GT(ahora, c.desde);
        EXPECT_LE(ahora, c.desde + segundo);
        EXPECT_EQ(run.ParadaUsuario, c.paradaUsuario);
    }
}


// Slots refused in bulk are attended as one by one: the clock is read at
// the same candidates, the same highest memory is kept, and a stop at the
// time limit ends the count at the same candidate.
TEST(RelojSinVentanaTest, CandidatesAttendedInBulkReadTheClockWhereOneByOneWould)
{
    struct Caso
    {
        const char *nombre;
        int antes;  // candidates attended one by one first
        int cuenta; // then these, in bulk or one by one
        std::int64_t limite;
    };
    const Caso casos[] = {
        {"fewer than a reading", 0, 10, minuto},
        {"up to the first reading", 0, 64, minuto},
        {"from just before a reading", 63, 2, minuto},
        {"past several readings", 5, 300, minuto},
        {"the time limit passes midway", 0, 1000, 5},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto atender = [&](bool enBloque) {
            HeadlessHost host;
            host.anotarHistoria = false;
            GenerationRun run(host);
            // Each reading of the clock finds it a millisecond later.
            std::int64_t lecturas = 0;
            RelojSinVentana reloj(run, host, c.limite, [&] { return ++lecturas; });
            host.relojSinVentana = &reloj;
            run.MemoriaBusqueda = 40;
            for (int k = 0; k < c.antes; ++k)
                run.atenderCandidato();
            run.MemoriaBusqueda = 70;
            if (enBloque)
                run.atenderCandidatos(c.cuenta);
            else
                for (int k = 0; k < c.cuenta && run.EstadoGeneracion == EstadoEnMarcha; ++k)
                    run.atenderCandidato();
            return std::vector<std::int64_t>{host.atenciones, lecturas, run.candidatosAtendidos(),
                                             run.EstadoGeneracion, reloj.memoriaPico()};
        };
        EXPECT_EQ(atender(true), atender(false));
    }
}

} // namespace
