#pragma once

// Everything one generation run works with: its settings, its state, the
// caches of the search and its random source. One object per program; each
// launch prepares it afresh. The window it reports to is reached through
// the host only.

#include "generation/AjustesGeneracion.h"
#include "generation/CacheGeneracion.h"
#include "generation/EngineHost.h"
#include "generation/EscaladaFallos.h"
#include "generation/NodoDesplazamiento.h"
#include "generation/PiezasDelDia.h"
#include "generation/ReiniciosCamino.h"
#include "generation/Temporizador.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <span>
#include <vector>


// The run state the window's buttons and timer set and the search tests.
enum EstadoRun : std::int32_t {
    EstadoEnMarcha = 0,
    EstadoParar = 1,
    EstadoSaltar = 2,     // give up the ring in hand
    EstadoTerminar = 3,   // end after the chosen change
    EstadoReiniciar = 4,  // give the placing walk up and walk again from its start
};

// The displacements the advanced search may make for one ring: a ring that
// needs fewer is searched whole. Real schools' rings need a few hundred at
// the wizard's middle strength; the deepest strengths need many thousands.
inline constexpr int DesplazamientosAnilloAvanzada = 10000;

class GenerationRun
{
    friend class ListaCandidatas;

public:
    explicit GenerationRun(EngineHost &host) : m_host(&host) {}

    EngineHost &host() const { return *m_host; }
    // The program keeps one run across launches; each window hosts it while
    // it is open.
    void setHost(EngineHost &host) { m_host = &host; }

    AjustesGeneracion ajustes;
    std::int32_t EstadoGeneracion = EstadoEnMarcha;
    std::int32_t FaseRepaso = 0;  // review pass of the run, 0 none
    QByteArray ModoGeneracion;    // the keyword of the last launch
    std::int64_t MemoriaBusqueda = 0;
    std::int32_t Colocando = 1;           // 1 in the placing modes, 0 in the moving ones
    std::int32_t SesionEnCurso = 0;       // the drivers' walk index; -111 ends the walk
    std::int32_t SesionReanudar = 0;      // where the next Generar goes on
    std::int32_t UltimaIntentada = -1;    // the last ring handed to the search
    std::int32_t Regenerando = 0;         // 1 when the sessions were rebuilt keeping placements
    std::int32_t ParadaUsuario = 0;       // 1 once the run was stopped (no automatic restart)
    std::int32_t NumCombinaciones = 0;    // combinations found for the ring in hand
    NodoDesplazamiento *RaizDesplazamiento = nullptr; // root of the attempt under way
    std::int32_t NivelRaiz = 0;           // the depth the attempt started with
    std::int32_t NivelMinimoSesiones = 0; // level of the hours-a-day test in the search in hand
    // The window's copies of SesionEditada and SesionActual, taken as it
    // opens: the single-ring modes work on the first.
    std::int32_t CopiaSesionEditada = -1;
    std::int32_t CopiaSesionActual = -1;
    // The clock of the ring in hand and the automatic restart (HoraParada).
    Temporizador temporizador;
    CacheGeneracion cache;
    // The teacher's day the judging of a candidate read last.
    PiezasDelDia diaProfesor;
    // The ring the placing walk failed on last, and how its next attempt goes.
    EscaladaFallos escalada;
    // The attempt in hand places its rings by the repair, not the search.
    bool Reparando = false;
    // The attempt in hand tries the repair first (SondearReparacion), within
    // these bounds; tests that climb the strengths alone give it no slots.
    bool Sondeando = false;
    std::int64_t juiciosSondeo = JuiciosSondeo;
    int horasHuecoSondeo = HorasHuecoSondeo;
    // The placing walk's start, when its repair gives it up, and the best
    // timetable the walks given up reached.
    ReiniciosCamino reinicios;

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
    void sesionesReconstruidas();

    // The search starts the clock of the ring it takes and stops it at each
    // of its exits; the window shows it, the timer measures the ring by it.
    void relojSesion(bool enMarcha);

    // The room and teacher notes of the ring being judged (the core's
    // AuxAulas and AuxProfes). Judging one slot touches few of them, so each
    // reset puts back only what was written since the last one.
    void ponerProfAula(std::int32_t aula, std::int32_t prof);
    void ponerPlazasAula(std::int32_t aula, std::int32_t plazas);
    void ponerUsoAula(std::int32_t aula, std::int32_t uso);
    void sumarAlumnos(std::int32_t prof, std::int32_t alumnos);
    // Every room's teacher Ninguno. Asked at every candidate, which mostly
    // wrote none.
    void borrarProfesAulas()
    {
        if (!m_aulasConProf.empty())
            borrarProfesAulasAnotadas();
    }
    // What every slot offered does, also one refused without judging: the
    // rooms' teacher notes cleared and the window let act (the run's count
    // of candidates).
    void atenderCandidato()
    {
        ++m_candidatos;
        borrarProfesAulas();
        m_host->AtenderMensajes();
    }
    // cuenta slots refused without judging: as many atenderCandidato calls,
    // but the window counts at once those it would do nothing but count.
    // Stops after one that stopped or skipped the run.
    void atenderCandidatos(int cuenta);
    // Candidates attended since the run object was made.
    std::int64_t candidatosAtendidos() const { return m_candidatos; }
    void borrarUsosAulas();    // every room's places and use 30000
    void borrarAlumnos();      // every teacher's pupils 0

    // Nodes of the displacement tree, from a pool kept across attempts:
    // null when memory runs out (or past limiteNodos, for tests). Freeing a
    // node frees its subtree. Both count in MemoriaBusqueda.
    NodoDesplazamiento *tomarNodo();
    void LiberarNodo(NodoDesplazamiento *nodo);
    // A fresh root holding ring `sesion` that was at inicioAnterior; it
    // becomes RaizDesplazamiento. Null when memory runs out.
    NodoDesplazamiento *nuevaRaiz(int sesion, int inicioAnterior);
    // Gives an entry its ring, so that EnArbol knows it.
    void ponerSesion(EntradaDesplazamiento &entrada, int sesion);
    bool enArbol(int sesion) const;
    int limiteNodos = -1;
    // Nodes handed out since the run object was made.
    std::int64_t nodosTomados() const { return m_nodosTomados; }
    // Calls of the recursive displacement since the run object was made.
    void contarDesplazar()
    {
        ++m_llamadasDesplazar;
        const bool exploracionEnBalde = exploracionAgotada() && NumCombinaciones == 0;
        if ((m_llamadasDesplazar == m_finIntento || exploracionEnBalde) && EstadoGeneracion == EstadoEnMarcha) {
            EstadoGeneracion = EstadoParar;
            m_intentoCortado = true;
        }
    }
    std::int64_t llamadasDesplazar() const { return m_llamadasDesplazar; }
    // An attempt given a bound stops the run as Parar does once it has made
    // that many more displacements; -1 lifts the bound. Whether the attempt
    // under way was stopped so.
    void limitarIntento(std::int64_t desplazamientos)
    {
        m_finIntento = desplazamientos < 0 ? -1 : m_llamadasDesplazar + desplazamientos;
        m_intentoCortado = false;
    }
    bool intentoCortado() const { return m_intentoCortado; }
    // Whether the attempt under way has such a bound.
    bool intentoLimitado() const { return m_finIntento >= 0; }
    // The advanced search's bound on the work of one ring: a displacement
    // past that many more spends it, and then the search tries no more
    // candidates and applies the best combination found or, with none found,
    // the attempt is cut as an attempt's own bound cuts it. -1 lifts it.
    void limitarExploracion(std::int64_t desplazamientos)
    {
        m_finExploracion = desplazamientos < 0 ? -1 : m_llamadasDesplazar + desplazamientos;
    }
    bool exploracionAgotada() const { return m_finExploracion >= 0 && m_llamadasDesplazar > m_finExploracion; }
    // Whether that many more displacements stay within the ring's bound.
    bool exploracionAlcanza(std::int64_t desplazamientos) const
    {
        return m_finExploracion < 0 || m_llamadasDesplazar + desplazamientos <= m_finExploracion;
    }
    // The bound the advanced search gives each ring (tests lower it).
    std::int64_t desplazamientosAnillo = DesplazamientosAnilloAvanzada;
    // The highest strength a ring was searched with since the run object was
    // made: every search notes the strength it starts with here.
    void anotarPotencia(int potencia) { m_potenciaAlcanzada = std::max(m_potenciaAlcanzada, potencia); }
    int potenciaAlcanzada() const { return m_potenciaAlcanzada; }

    // The pieces the search marked (FlagMovida) since the last attempt.
    void anotarMovida(int sesion) { m_movidas.push_back(sesion); }
    // The start of an attempt: the search's mark off every piece marked
    // since the last one.
    void empezarIntento();
    // The start of a Generar: the mark off every session and every stray
    // negative cell of the rooms back to -1; nothing in a run writes either.
    void prepararBusqueda();

    // Candidate lists, one per level of Desplazar in progress.
    std::span<std::int32_t> tomarLista();
    void devolverLista();

    // Reads the window into the settings (TFormGenerar::LeerCondiciones).
    void LeerCondiciones();

    // The random source: one seed gives one run on every machine.
    void IniciarAzar(); // from the clock
    void IniciarAzar(std::uint64_t semilla);
    std::uint64_t semilla() const { return m_semilla; }
    // The next raw number modulo n; 0 for n of 0 or less.
    int Azar(int n);
    // Where the seeded generator stands, to go back to (a test's script
    // goes on regardless).
    std::mt19937_64 estadoAzar() const { return m_generador; }
    void restaurarAzar(const std::mt19937_64 &estado) { m_generador = estado; }
    // Tests draw from a script; an empty function goes back to the seeded
    // generator.
    void setFuenteAzar(std::function<std::uint64_t()> fuente) { m_fuente = std::move(fuente); }

private:
    int claveAnillo(int sesion) const;
    void liberarEntradas(NodoDesplazamiento *nodo);
    void borrarProfesAulasAnotadas();

    EngineHost *m_host;
    std::deque<NodoDesplazamiento> m_nodos; // stable addresses
    std::vector<NodoDesplazamiento *> m_nodosLibres;
    int m_nodosEnUso = 0;
    std::int64_t m_nodosTomados = 0;
    std::int64_t m_llamadasDesplazar = 0;
    std::int64_t m_candidatos = 0;
    std::int64_t m_finIntento = -1;
    std::int64_t m_finExploracion = -1;
    bool m_intentoCortado = false;
    int m_potenciaAlcanzada = 0;
    std::vector<std::int32_t> m_enArbol; // per ring (its lowest piece), entries holding it
    std::vector<std::int32_t> m_movidas;
    std::deque<std::vector<std::int32_t>> m_listas;
    int m_listasEnUso = 0;
    std::vector<std::int32_t> m_aulasConProf;
    std::vector<std::int32_t> m_aulasConUso;
    std::vector<std::int32_t> m_profesConAlumnos;
    std::mt19937_64 m_generador;
    std::uint64_t m_semilla = 0;
    std::function<std::uint64_t()> m_fuente;
};

// A candidate list of the run's pool for one call of Desplazar.
class ListaCandidatas
{
public:
    explicit ListaCandidatas(GenerationRun &run) : m_run(run), m_lista(run.tomarLista()) {}
    ~ListaCandidatas() { m_run.devolverLista(); }
    ListaCandidatas(const ListaCandidatas &) = delete;
    ListaCandidatas &operator=(const ListaCandidatas &) = delete;
    std::span<std::int32_t> lista() const { return m_lista; }

private:
    GenerationRun &m_run;
    std::span<std::int32_t> m_lista;
};
