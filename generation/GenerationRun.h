#pragma once

// Everything one generation run works with: its settings, its state, the
// caches of the search and its random source. One object per program; each
// launch prepares it afresh. The window it reports to is reached through
// the host only.

#include "generation/AjustesGeneracion.h"
#include "generation/CacheGeneracion.h"
#include "generation/EngineHost.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// The run state the window's buttons and timer set and the search tests.
enum EstadoRun : std::int32_t {
    EstadoEnMarcha = 0,
    EstadoParar = 1,
    EstadoSaltar = 2,     // give up the ring in hand
    EstadoTerminar = 3,   // end after the chosen change
};

class GenerationRun
{
public:
    explicit GenerationRun(EngineHost &host) : m_host(&host) {}

    EngineHost &host() const { return *m_host; }

    AjustesGeneracion ajustes;
    std::int32_t EstadoGeneracion = EstadoEnMarcha;
    std::int32_t FaseRepaso = 0;  // review pass of the run, 0 none
    QByteArray ModoGeneracion;    // the keyword of the last launch
    std::int64_t MemoriaBusqueda = 0;
    std::int32_t Colocando = 1;           // 1 in the placing modes, 0 in the moving ones
    std::int32_t NivelMinimoSesiones = 0; // level of the hours-a-day test in the search in hand
    CacheGeneracion cache;

    // Per teacher, -1 until first asked: the class time with the
    // distributed subjects, and the days on which the teacher's permitted
    // cells fall short of the daily minimum.
    std::vector<std::int32_t> CacheHorasProf;
    std::vector<std::int32_t> CacheDiasSinMinimo;

    // What a launch prepares before the window opens: the per-teacher caches
    // reset, the grids and lists of the run built from the tables in hand.
    // False after telling the user that memory ran out.
    bool prepararLanzamiento();
    // After the sessions were rebuilt (Apila, Regenerar).
    void sesionesReconstruidas() { cache.reconstruirSesiones(); }

    // The room and teacher notes of the ring being judged (the core's
    // AuxAulas and AuxProfes). Judging one slot touches few of them, so each
    // reset puts back only what was written since the last one.
    void ponerProfAula(std::int32_t aula, std::int32_t prof);
    void ponerPlazasAula(std::int32_t aula, std::int32_t plazas);
    void ponerUsoAula(std::int32_t aula, std::int32_t uso);
    void sumarAlumnos(std::int32_t prof, std::int32_t alumnos);
    void borrarProfesAulas();  // every room's teacher Ninguno
    void borrarUsosAulas();    // every room's places and use 30000
    void borrarAlumnos();      // every teacher's pupils 0

    // Reads the window into the settings (TFormGenerar::LeerCondiciones).
    void LeerCondiciones();

    // The random source: one seed gives one run on every machine.
    void IniciarAzar(); // from the clock
    void IniciarAzar(std::uint64_t semilla);
    std::uint64_t semilla() const { return m_semilla; }
    // The next raw number modulo n; 0 for n of 0 or less.
    int Azar(int n);
    // Tests draw from a script; an empty function goes back to the seeded
    // generator.
    void setFuenteAzar(std::function<std::uint64_t()> fuente) { m_fuente = std::move(fuente); }

private:
    EngineHost *m_host;
    std::vector<std::int32_t> m_aulasConProf;
    std::vector<std::int32_t> m_aulasConUso;
    std::vector<std::int32_t> m_profesConAlumnos;
    std::mt19937_64 m_generador;
    std::uint64_t m_semilla = 0;
    std::function<std::uint64_t()> m_fuente;
};
