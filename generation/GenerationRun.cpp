/*
 * Manages the working storage of a run: notes per room and teacher, pools of tree nodes and
 * candidate lists, the count of tree entries per ring, and the random source. prepararLanzamiento
 * sizes the notes, prepararBusqueda clears old marks for a Generar, and empezarIntento does so for
 * each attempt. Notes are paired with lists of the indexes written, so a reset costs only what was
 * touched. The ring counts stay right only while entries get their session through ponerSesion and
 * lose it there or through LiberarNodo.
 */
#include "generation/GenerationRun.h"

#include "generation/Desplazamiento.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <QDateTime>

#include <algorithm>
#include <new>

bool GenerationRun::prepararLanzamiento()
{
    try {
        CacheHorasProf.assign(MaxProfes, -1);
        CacheDiasSinMinimo.assign(MaxProfes, -1);
        cache.preparar();
        RecontarCeldasUsadasAulas();
        SinColocar.recontar();
        const std::size_t aulas = std::size_t(std::clamp(NAulas, 0, MaxAulas));
        // The tables may grow here but do not shrink, and the fills below cover their whole
        // length, leftover rows included.
        AuxAulas.resize(std::max(AuxAulas.size(), aulas));
        std::ranges::fill(AuxAulas, UsoAula{Ninguno, 30000, 30000});
        AuxProfes.resize(std::max(AuxProfes.size(), std::size_t(std::clamp(NProfes, 0, MaxProfes))));
        std::ranges::fill(AuxProfes, 0);
        m_aulasConProf.clear();
        m_aulasConProf.reserve(AuxAulas.size());
        m_aulasConUso.clear();
        m_aulasConUso.reserve(AuxAulas.size());
        m_profesConAlumnos.clear();
        m_profesConAlumnos.reserve(AuxProfes.size());
        return true;
    } catch (const std::bad_alloc &) {
        cache.liberar();
        mainWindowServices().MemoriaInsuficiente("EN GENERAR");
        return false;
    }
}

void GenerationRun::sesionesReconstruidas()
{
    cache.reconstruirSesiones();
    SinColocar.recontar();
}

void GenerationRun::relojSesion(bool enMarcha)
{
    temporizador.relojSesion(enMarcha, m_host->RelojTotal());
    m_host->relojSesion(enMarcha);
}

void GenerationRun::ponerProfAula(std::int32_t aula, std::int32_t prof)
{
    UsoAula &uso = AuxAulas[std::size_t(aula)];
    // A room is listed when it goes from no teacher to one; replacing that teacher finds it listed
    // already.
    if (uso.Prof == Ninguno && prof != Ninguno)
        m_aulasConProf.push_back(aula);
    uso.Prof = prof;
}

void GenerationRun::ponerPlazasAula(std::int32_t aula, std::int32_t plazas)
{
    UsoAula &u = AuxAulas[std::size_t(aula)];
    // Places and use share one list, and 30000 in both means untouched. Setting 12 places for room
    // 4 lists it; setting its use afterwards sees the 12 and does not list it again.
    if (u.PlazasLibres == 30000 && u.Uso == 30000)
        m_aulasConUso.push_back(aula);
    u.PlazasLibres = plazas;
}

void GenerationRun::ponerUsoAula(std::int32_t aula, std::int32_t uso)
{
    UsoAula &u = AuxAulas[std::size_t(aula)];
    if (u.PlazasLibres == 30000 && u.Uso == 30000)
        m_aulasConUso.push_back(aula);
    u.Uso = uso;
}

void GenerationRun::sumarAlumnos(std::int32_t prof, std::int32_t alumnos)
{
    std::int32_t &n = AuxProfes[std::size_t(prof)];
    // A sum that falls back to 0 and rises again lists the teacher twice, which is harmless since
    // the reset just writes 0.
    if (n == 0 && alumnos != 0)
        m_profesConAlumnos.push_back(prof);
    n += alumnos;
}

void GenerationRun::borrarProfesAulasAnotadas()
{
    for (const std::int32_t a : m_aulasConProf)
        AuxAulas[std::size_t(a)].Prof = Ninguno;
    m_aulasConProf.clear();
}

void GenerationRun::borrarUsosAulas()
{
    for (const std::int32_t a : m_aulasConUso)
        AuxAulas[std::size_t(a)].PlazasLibres = AuxAulas[std::size_t(a)].Uso = 30000;
    m_aulasConUso.clear();
}

void GenerationRun::borrarAlumnos()
{
    for (const std::int32_t t : m_profesConAlumnos)
        AuxProfes[std::size_t(t)] = 0;
    m_profesConAlumnos.clear();
}

void GenerationRun::LeerCondiciones()
{
    EstadoVentanaGenerar ventana = m_host->leerVentana();
    ::LeerCondiciones(ajustes, ventana, FaseRepaso, ModoGeneracion);
    m_host->escribirVentana(ventana);
}

void GenerationRun::IniciarAzar()
{
    IniciarAzar(std::uint64_t(QDateTime::currentSecsSinceEpoch()));
}

void GenerationRun::IniciarAzar(std::uint64_t semilla)
{
    m_semilla = semilla;
    m_generador.seed(semilla);
}

int GenerationRun::Azar(int n)
{
    // Nothing is drawn in this case, so the random sequence does not advance. Otherwise a raw 17
    // with n = 5 gives 2.
    if (n <= 0)
        return 0;
    const std::uint64_t bruto = m_fuente ? m_fuente() : m_generador();
    return int(bruto % std::uint64_t(n));
}

void GenerationRun::atenderCandidatos(int cuenta)
{
    if (cuenta > 0)
        borrarProfesAulas();
    // With 10 slots, if the host counts 6 by itself, one more is attended in full and 3 are left
    // for the next turn. Attending lets the window act and so may change the state, hence the test
    // on each turn.
    while (cuenta > 0 && EstadoGeneracion == EstadoEnMarcha) {
        const int contadas = m_host->contarSinAtender(cuenta);
        m_candidatos += contadas;
        cuenta -= contadas;
        if (cuenta > 0) {
            atenderCandidato();
            --cuenta;
        }
    }
}

NodoDesplazamiento *GenerationRun::tomarNodo()
{
    if (limiteNodos >= 0 && m_nodosEnUso >= limiteNodos)
        return nullptr;
    try {
        NodoDesplazamiento *nodo;
        if (m_nodosLibres.empty()) {
            // Room for every node is reserved before the new one exists, so LiberarNodo can later
            // put any of them back without allocating.
            m_nodosLibres.reserve(m_nodos.size() + 1);
            nodo = &m_nodos.emplace_back();
        } else {
            // A reused node is wiped because freeing it clears only the children and sessions of
            // its entries.
            nodo = m_nodosLibres.back();
            m_nodosLibres.pop_back();
            *nodo = NodoDesplazamiento{};
        }
        ++m_nodosEnUso;
        ++m_nodosTomados;
        MemoriaBusqueda += MemoriaNodo;
        return nodo;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void GenerationRun::liberarEntradas(NodoDesplazamiento *nodo)
{
    // This and LiberarNodo call each other down the tree. Setting Sesion to -1 keeps a ring from
    // being taken off the count twice.
    for (EntradaDesplazamiento &e : nodo->Entradas) {
        if (e.Hijo) {
            LiberarNodo(e.Hijo);
            e.Hijo = nullptr;
        }
        if (e.Sesion >= 0) {
            --m_enArbol[std::size_t(claveAnillo(e.Sesion))];
            e.Sesion = -1;
        }
    }
}

void GenerationRun::LiberarNodo(NodoDesplazamiento *nodo)
{
    if (!nodo)
        return;
    liberarEntradas(nodo);
    // The root pointer is dropped here so that it does not go on naming a node that is back in the
    // pool.
    if (nodo == RaizDesplazamiento)
        RaizDesplazamiento = nullptr;
    m_nodosLibres.push_back(nodo);
    --m_nodosEnUso;
    MemoriaBusqueda -= MemoriaNodo;
}

NodoDesplazamiento *GenerationRun::nuevaRaiz(int sesion, int inicioAnterior)
{
    NodoDesplazamiento *raiz = tomarNodo();
    if (!raiz)
        return nullptr;
    ponerSesion(raiz->Entradas[0], sesion);
    raiz->Entradas[0].InicioAnterior = inicioAnterior;
    RaizDesplazamiento = raiz;
    return raiz;
}

int GenerationRun::claveAnillo(int sesion) const
{
    // The lowest index of the ring names it whichever piece is given; rings
    // noted by the core answer without a walk.
    if (const int notado = AnilloNotado(sesion); notado >= 0)
        return notado;
    // A ring 7, 3, 9 gives 3 from any of its pieces. The links must not change while an entry
    // holds the ring, or the count would be taken off another key. The step limit ends the walk if
    // the links never return to the start.
    int menor = sesion;
    int i = Sesiones[std::size_t(sesion)].Siguiente;
    for (int paso = 0; paso < MaxSesiones && i >= 0 && i < int(Sesiones.size()) && i != sesion; ++paso) {
        menor = std::min(menor, i);
        i = Sesiones[std::size_t(i)].Siguiente;
    }
    return menor;
}

void GenerationRun::ponerSesion(EntradaDesplazamiento &entrada, int sesion)
{
    if (m_enArbol.size() < Sesiones.size())
        m_enArbol.resize(Sesiones.size(), 0);
    // Moving an entry to another ring takes it off the old one first. These are counts, not flags,
    // so a ring held by two entries stays in the tree when one lets it go.
    if (entrada.Sesion >= 0)
        --m_enArbol[std::size_t(claveAnillo(entrada.Sesion))];
    entrada.Sesion = sesion;
    if (sesion >= 0)
        ++m_enArbol[std::size_t(claveAnillo(sesion))];
}

bool GenerationRun::enArbol(int sesion) const
{
    if (sesion < 0 || sesion >= int(Sesiones.size()) || m_enArbol.size() < Sesiones.size())
        return false;
    return m_enArbol[std::size_t(claveAnillo(sesion))] > 0;
}

void GenerationRun::empezarIntento()
{
    // Only the noted pieces are visited, so each mark set during a search has to be noted with
    // anotarMovida.
    for (const std::int32_t s : m_movidas)
        Sesiones[std::size_t(s)].Flags &= std::uint8_t(~FlagMovida);
    m_movidas.clear();
}

void GenerationRun::prepararBusqueda()
{
    m_movidas.clear();
    m_movidas.reserve(std::size_t(MaxSesiones));
    for (int s = 0; s <= std::min(UltimaSesion, int(Sesiones.size()) - 1); ++s)
        Sesiones[std::size_t(s)].Flags &= std::uint8_t(~FlagMovida);
    for (int a = 0; a < std::min(NAulas, int(OcupacionAulas.size())); ++a) {
        Ocupacion &o = OcupacionAulas[std::size_t(a)];
        for (int capa = 0; capa < o.capas(); ++capa)
            for (int x = 0; x < MaxSlots; ++x)
                if (o.celda(capa, x) < -1)
                    o.poner(capa, x, -1);
    }
    if (m_enArbol.size() < Sesiones.size())
        m_enArbol.assign(Sesiones.size(), 0);
}

std::span<std::int32_t> GenerationRun::tomarLista()
{
    // Lists are used as a stack, with m_listasEnUso as the next index. The deque leaves earlier
    // lists in place when it grows, so spans already handed out stay valid. A reused list still
    // holds its old values; only a new one is all -1.
    if (m_listasEnUso == int(m_listas.size()))
        m_listas.emplace_back(std::size_t(MaxSlots), -1);
    std::vector<std::int32_t> &lista = m_listas[std::size_t(m_listasEnUso++)];
    MemoriaBusqueda += NumDias * 2 * NumHoras * 2;
    return std::span<std::int32_t>(lista).first(std::size_t(NumDias * 2 * NumHoras));
}

void GenerationRun::devolverLista()
{
    // The list given back is always the last one taken, so lists must be returned in reverse
    // order, as nested ListaCandidatas objects do.
    --m_listasEnUso;
    MemoriaBusqueda -= NumDias * 2 * NumHoras * 2;
}
