#pragma once

// What the search would otherwise recompute millions of times within one
// run: the slot grids of the class lines and of the entities (their Cuad and
// Pref do not change while a run lasts), the rooms each class line may use,
// the first room of each abbreviation, and the pieces of each class line and
// connection. Built when a run is launched; the piece lists again after
// every rebuild of the sessions.

#include "generation/ClasesPorDia.h"
#include "generation/FallosAlternancia.h"
#include "generation/FallosPonderacion.h"
#include "generation/HuecosPorDia.h"
#include "generation/InicioReservado.h"

#include "core/Estructura.h"
#include "core/Medidas.h"
#include "core/Patrones.h"
#include "core/Registros.h"
#include "core/Tablas.h"

#include <QByteArray>
#include <QHash>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

// A slot grid of the week, one character per half-hour cell.
struct RejillaCuad
{
    char c[TamCuad];
};

class GenerationRun;

class CacheGeneracion
{
public:
    // Everything from the tables in hand. Throws std::bad_alloc.
    void preparar();
    // The piece lists only, after the sessions were rebuilt.
    void reconstruirSesiones();
    void liberar();

    // A class line's Cuad with its own conditions merged in (FundirPref, mode 0).
    const RejillaCuad *cuadAsig(int asig) const { return elemento(m_cuadAsigs, asig); }
    // An entity's Cuad with every kind of its conditions written in.
    const RejillaCuad *cuadGrupo(int g) const { return elemento(m_cuadGrupos, g); }
    const RejillaCuad *cuadProf(int t) const { return elemento(m_cuadProfes, t); }
    const RejillaCuad *cuadAula(int a) const { return elemento(m_cuadAulas, a); }

    // The grid the candidate starts of a ring are read from is that of the
    // patterns and conditions of class lines, their teachers, groups and
    // rooms (CalcularCuadLineas, modes 0 and 1), on all '.': for a ring of
    // an ordinary connection, of the lines of the connection that have a
    // piece in the ring; otherwise of the line of the piece given. Its
    // positions of each day, one bit each, by the code of their cell in the
    // order the search offers them ('o', '.', 'a', 'd', 'p', 'x'); the cells
    // of any other code are in none. Built on first use.
    static constexpr std::array<char, 6> OrdenCodigos = {'o', '.', 'a', 'd', 'p', 'x'};
    using PosicionesDia = std::array<std::uint64_t, OrdenCodigos.size()>;
    using PosicionesSemana = std::array<PosicionesDia, MaxDias>;
    const PosicionesSemana *posicionesCandidatas(int pieza);

    // The starts closed to each ring by a fully booked teacher, as the
    // sessions stood at the last rebuild.
    const InicioReservado &iniciosCerrados() const { return m_iniciosCerrados; }

    // The rooms whose abbreviation one of the class line's AULA0..AULA4
    // matches: rooms in use in index order and, for each, the texts in
    // order (a room matched by two texts comes twice), each given as the
    // first room of its abbreviation. At most 400.
    std::span<const std::int32_t> aulasAsig(int asig) const { return tramo(m_aulasAsig, asig); }
    // BuscarEntidad(Aulas, abrev, -1) for an exact abbreviation; Ninguno
    // when no room has it.
    std::int32_t primeraAula(QByteArrayView abrev) const;

    // Indexes of the pieces of a class line, of a connection (by number),
    // ascending.
    std::span<const std::int32_t> sesionesAsig(int asig) const { return tramo(m_sesionesAsig, asig); }
    std::span<const std::int32_t> sesionesConex(int ncon) const { return tramo(m_sesionesConex, ncon); }

    static constexpr int MaxAulasCandidatas = 400;

    // Per piece, two marks of its closed ring as it stood at the last
    // rebuild of the sessions, one bit for each real piece: its subject and
    // group, its class line and length. A bit missing from a ring's mark
    // rules out a piece with that pair in the ring; a bit present may stand
    // for another pair. Every bit is set for a piece on no closed ring or
    // past those noted.
    static std::uint64_t bitMateria(std::int32_t nomAsg, std::int32_t grupo) { return bit(nomAsg, grupo); }
    static std::uint64_t bitLinea(std::int32_t asig, std::int32_t duracion) { return bit(asig, duracion); }
    std::uint64_t materiasAnillo(int s) const { return marca(m_materiasAnillo, s); }
    std::uint64_t lineasAnillo(int s) const { return marca(m_lineasAnillo, s); }

    // The starts of the week, bit k for start k, at which the marks of a
    // piece that no run changes rule it out for one limit of the marks
    // ('x', 'o' or 'p'): calcular() the first time asked after a rebuild of
    // the sessions, then kept. Null for another limit or a piece past those
    // noted.
    template <typename Calcular>
    const Ocupacion::BitsCapa *iniciosImpedidos(int pieza, char limite, Calcular calcular)
    {
        const int l = limite == 'x' ? 0 : limite == 'o' ? 1 : limite == 'p' ? 2 : -1;
        if (l < 0 || pieza < 0 || std::size_t(pieza) >= m_iniciosImpedidos.size())
            return nullptr;
        IniciosImpedidos &guardados = m_iniciosImpedidos[std::size_t(pieza)];
        if ((guardados.hechos >> l & 1) == 0) {
            guardados.inicios[std::size_t(l)] = calcular();
            guardados.hechos = std::uint8_t(guardados.hechos | 1 << l);
        }
        return &guardados.inicios[std::size_t(l)];
    }

    // The gaps of an entity's grid (ContarHuecos) and, for a teacher, how
    // far the grid falls short of its conditions (IncumplePrefTotal; 0 for
    // the others). Each is kept with the grid's stamp and counted again only
    // once a move changed that grid.
    struct FigurasRejilla
    {
        Huecos huecos;
        int condiciones = 0;
    };
    enum class Titular { Grupo, Prof, Aula };
    FigurasRejilla figuras(Titular titular, int i, const Entidad &entidad, const Ocupacion &ocupacion);
    // A teacher's verdict on its whole week, juzgar(), kept with the stamp
    // of the teacher's grid in the same way.
    template <typename Juzgar>
    int veredictoSemanaProf(int t, const Ocupacion &ocupacion, Juzgar juzgar)
    {
        std::vector<FigurasGuardadas> &guardadas = m_figuras[std::size_t(Titular::Prof)];
        if (t < 0 || std::size_t(t) >= guardadas.size())
            return juzgar();
        return guardadas[std::size_t(t)].veredicto.de(ocupacion, juzgar);
    }

    // The cells of the placed real pieces where their class line's grid
    // (cuadAsig) says 'x' or more, and 'p' or more, each piece's counts
    // halved, summed over the pieces. Each piece's counts are kept with its
    // start, class line and length, and counted again only once placement
    // noted it moved (Movidas) and one of them changed.
    struct CeldasMarcadas
    {
        int prohibidas = 0;
        int noPreferidas = 0;
    };
    CeldasMarcadas celdasMarcadas();

    // The alternation figure of the timetable as it stands, kept as
    // FallosAlternancia says.
    int fallosAlternancia() { return m_alternancia.total(); }
    // The weight figure at the run's level, kept as FallosPonderacion says.
    int fallosPonderacion(const GenerationRun &run) { return m_ponderacion.total(run); }

private:
    // Lists laid end to end: list i is elementos[inicio[i] .. inicio[i + 1]).
    struct Listas
    {
        std::vector<std::int32_t> inicio;
        std::vector<std::int32_t> elementos;
    };

    static const RejillaCuad *elemento(const std::vector<RejillaCuad> &v, int i)
    {
        return i >= 0 && std::size_t(i) < v.size() ? &v[std::size_t(i)] : nullptr;
    }
    static std::span<const std::int32_t> tramo(const Listas &l, int i);
    static std::uint64_t bit(std::int32_t a, std::int32_t b)
    {
        return std::uint64_t(1) << ((std::uint32_t(a) * 37u + std::uint32_t(b)) % 64u);
    }
    static std::uint64_t marca(const std::vector<std::uint64_t> &v, int s)
    {
        return s >= 0 && std::size_t(s) < v.size() ? v[std::size_t(s)] : ~std::uint64_t(0);
    }

    std::vector<RejillaCuad> m_cuadAsigs, m_cuadGrupos, m_cuadProfes, m_cuadAulas;
    static void calcularPosiciones(std::span<const std::int32_t> lineas, PosicionesSemana &posiciones);
    std::vector<PosicionesSemana> m_posicionesCandidatas; // of a line out of any ordinary connection
    std::vector<bool> m_posicionesCandidatasHechas;
    std::map<std::vector<std::int32_t>, PosicionesSemana> m_posicionesConexion; // by the ring's lines
    std::vector<std::int32_t> m_lineasDelAnillo; // at hand for posicionesCandidatas
    // By piece of an ordinary connection, its ring's entry of
    // m_posicionesConexion once looked up: its ring's lines change only with
    // a rebuild of the sessions.
    std::vector<const PosicionesSemana *> m_posicionesPieza;
    InicioReservado m_iniciosCerrados;
    QHash<QByteArray, std::int32_t> m_primeraAula;
    Listas m_aulasAsig;
    Listas m_sesionesAsig;
    Listas m_sesionesConex;
    std::vector<std::uint64_t> m_materiasAnillo, m_lineasAnillo;
    struct IniciosImpedidos
    {
        std::array<Ocupacion::BitsCapa, 3> inicios;
        std::uint8_t hechos = 0; // bit l: inicios[l] worked out
    };
    std::vector<IniciosImpedidos> m_iniciosImpedidos;
    // A value worked out from a grid, kept with the grid's stamp and worked
    // out again once the grid changed.
    template <typename T>
    struct ConSello
    {
        std::uint64_t sello = 0; // 0: nothing kept; grids are stamped from 1
        T valor{};
        template <typename Calcular>
        T de(const Ocupacion &ocupacion, Calcular calcular)
        {
            if (sello != ocupacion.sello()) {
                valor = calcular();
                sello = ocupacion.sello();
            }
            return valor;
        }
    };
    struct FigurasGuardadas
    {
        ConSello<FigurasRejilla> figuras;
        ConSello<int> veredicto;
    };
    std::array<std::vector<FigurasGuardadas>, 3> m_figuras;
    struct CeldasGuardadas
    {
        std::int32_t inicio = -1; // -1: nothing kept
        std::int32_t asig = -1;
        std::int8_t duracion = 0;
        CeldasMarcadas celdas;
    };
    std::vector<CeldasGuardadas> m_celdasPiezas;
    CeldasMarcadas m_celdasTotal;
    // Placement's notes read into m_celdasPiezas; past Movidas.escritas()
    // when every piece is to be counted again.
    std::uint64_t m_notasLeidas = SinNotasLeidas;
    static constexpr std::uint64_t SinNotasLeidas = ~std::uint64_t(0);
    void actualizarCeldas(int s);
    FallosAlternancia m_alternancia;
    FallosPonderacion m_ponderacion;

    // The gaps of the grids of figuras, by kind of entity.
    std::array<HuecosPorDia, 3> m_huecos;

public:
    // What the hours test reads of teacher t's week, kept day by day until
    // the sessions are rebuilt.
    const ClasesSemana &clasesProf(int t, const Ocupacion &ocupacion) { return m_clasesProfes.semana(t, ocupacion); }

private:
    ClasesPorDia m_clasesProfes;
};
