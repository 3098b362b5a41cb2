#include "core/Conexiones.h"

#include "core/AsignaClav.h"
#include "core/Duraciones.h"
#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <new>
#include <numeric>
#include <vector>

int ConexARedistribuir = Ninguno;
int ContadorSerie = -1;

namespace {

constexpr int MaxNiveles = 20;
// Lines of one level that take part in the arrangement; further ones are
// left out of it.
constexpr int MaxPorNivel = 20;
constexpr int MaxElementosLista = 14;
constexpr std::uint8_t SinUnidad = 255;
// The flexible search stops after this many steps.
constexpr int MaxLlamadas = 20001;
// Last used column of a level without lines: never fits.
constexpr int SinColumnas = 100;

// Half-hours per column.
int unidad()
{
    return PasoSlots();
}

int columnasSemana()
{
    return NumDias * NumHoras * (MediasHoras + 1);
}

bool conexValida(int conex)
{
    return conex >= 0 && conex < MaxConexiones && std::size_t(conex) < Conexiones.size()
        && std::size_t(conex) < RejillasConex.size() && std::size_t(conex) < MiembrosConex.size();
}

CeldaConex celdaVacia()
{
    CeldaConex celda;
    VaciarCeldaConex(celda);
    return celda;
}

// A grid as its header describes it, row by row, the summary row last;
// empty when the cells do not cover what the header claims.
template <class Celda>
class VistaRejilla
{
public:
    VistaRejilla() = default;
    VistaRejilla(const Conex &h, std::span<Celda> celdas)
    {
        if (h.Filas >= 0 && h.Columnas > 0 && celdas.size() >= std::size_t(h.Filas + 1) * std::size_t(h.Columnas)) {
            m_celdas = celdas.data();
            filas = h.Filas;
            columnas = h.Columnas;
        }
    }

    explicit operator bool() const { return m_celdas != nullptr; }

    Celda &operator()(int fila, int columna) const
    {
        Q_ASSERT(fila >= 0 && fila <= filas && columna >= 0 && columna < columnas);
        return m_celdas[std::size_t(fila) * std::size_t(columnas) + std::size_t(columna)];
    }
    // The class line in the cell; nullptr for an empty cell or a filler.
    const Asig *linea(int fila, int columna) const { return ObtenerAsig((*this)(fila, columna).Asig); }

    int filas = 0;
    int columnas = 0;

private:
    Celda *m_celdas = nullptr;
};

VistaRejilla<CeldaConex> rejillaDe(int conex)
{
    return {Conexiones[std::size_t(conex)], RejillasConex[std::size_t(conex)]};
}

VistaRejilla<const CeldaConex> copiaDe(int conex)
{
    if (std::size_t(conex) >= CopiaConexiones.size() || std::size_t(conex) >= RejillasCopiaConex.size())
        return {};
    return {CopiaConexiones[std::size_t(conex)], RejillasCopiaConex[std::size_t(conex)]};
}

template <class F>
bool algunMiembro(int conex, F &&f)
{
    for (const std::int32_t m : MiembrosConex[std::size_t(conex)]) {
        const Asig *a = ObtenerAsig(m);
        if (!a)
            break;
        if (f(*a))
            return true;
    }
    return false;
}

std::vector<int> miembrosDe(int conex)
{
    std::vector<int> miembros;
    for (const std::int32_t m : MiembrosConex[std::size_t(conex)]) {
        if (!ObtenerAsig(m))
            break;
        miembros.push_back(m);
    }
    return miembros;
}

// x's teacher or room, when it has one, is also y's.
bool compartenProfOAula(const Asig &x, const Asig &y)
{
    return (x.Prof != Ninguno && x.Prof == y.Prof) || (x.Aula != Ninguno && x.Aula == y.Aula);
}

// Whether two lines may share a column of conex's grid. A line in an
// ordinary connection brings along every member of conex in that connection:
// those are taught at the same time as it.
bool chocan(int conex, const Asig &m, const Asig &o)
{
    const bool conM = EnConexionOrdinaria(m);
    const bool conO = EnConexionOrdinaria(o);
    if (conM && conO && m.NCON == o.NCON)
        return false;
    if (!conM && !conO)
        return compartenProfOAula(o, m);
    if (conO && !conM)
        return algunMiembro(conex, [&](const Asig &e) { return e.NCON == o.NCON && compartenProfOAula(e, m); });
    if (conM && !conO)
        return algunMiembro(conex, [&](const Asig &e) { return e.NCON == m.NCON && compartenProfOAula(e, o); });
    return algunMiembro(conex, [&](const Asig &e) {
        return e.NCON == m.NCON
            && algunMiembro(conex, [&](const Asig &g) { return g.NCON == o.NCON && compartenProfOAula(g, e); });
    });
}

// Units of the bracketed stretch opened at entry abre, up to its ')'.
int longitudBloque(const std::uint8_t (&lista)[15], int abre, int u, int unidadesPunto)
{
    int longitud = 0;
    for (int n = abre + 1; n < MaxElementosLista && lista[n] != 0 && lista[n] != ')'; ++n) {
        if (lista[n] == '.')
            longitud += unidadesPunto;
        else if (EsLongitudSesion(lista[n]))
            longitud += lista[n] / u;
    }
    return longitud;
}

void ponerPieza(CeldaConex &celda, int asig, int u, int pieza, int longitud, int ncon)
{
    celda.Asig = asig;
    celda.Unidad = std::uint8_t(u);
    celda.Pieza = std::int16_t(pieza);
    celda.Longitud = std::int16_t(longitud);
    celda.NCON = std::int16_t(ncon);
    celda.Serie = std::int16_t(longitud >= 2 ? ContadorSerie : Ninguno);
}

// The grid of filas rows and the week's columns, every cell empty. On
// failure the key assignment's working records go too: nothing can be built
// on without a grid.
bool reservarRejilla(int conex, int filas)
{
    Conex &h = Conexiones[std::size_t(conex)];
    std::vector<CeldaConex> &celdas = RejillasConex[std::size_t(conex)];
    std::vector<CeldaConex>().swap(celdas);
    h.Filas = h.Columnas = 0;
    const int columnas = columnasSemana();
    try {
        celdas.assign(std::size_t(filas + 1) * std::size_t(columnas) + 1, celdaVacia());
    } catch (const std::bad_alloc &) {
        mainWindowServices().MemoriaInsuficiente("EN ASIGNACLAV 2");
        LiberarAuxAsigs();
        return false;
    }
    h.Filas = filas;
    h.Columnas = columnas;
    return true;
}

// A member's connected sessions from the left, one after the other: a '.'
// outside brackets leaves a column empty, a bracketed stretch is one block
// whose '.' are fillers. A session that runs past the week is cut there.
void llenarFilaOrdinaria(const VistaRejilla<CeldaConex> &rejilla, int conex, int fila, int m)
{
    const std::uint8_t(&lista)[15] = ObtenerAuxAsig(m)->ListaSesiCon;
    const int u = unidad();
    int j = 0;
    int p = 0;
    int longitud = 1;
    bool entre = false;
    for (int n = 0; n < MaxElementosLista && lista[n] != 0; ++n) {
        const std::uint8_t e = lista[n];
        if (e == '.') {
            if (entre) {
                if (j < rejilla.columnas) {
                    CeldaConex &relleno = rejilla(fila, j);
                    relleno.Unidad = std::uint8_t(u);
                    relleno.Pieza = std::int16_t(p);
                    relleno.Longitud = std::int16_t(longitud);
                }
                if (longitud > 1)
                    ++p;
            } else {
                p = 0;
                longitud = 1;
            }
            ++j;
        } else if (e == '(') {
            longitud = longitudBloque(lista, n, u, 2 / u);
            p = 0;
            ++ContadorSerie;
            entre = true;
        } else if (e == ')') {
            p = 0;
            longitud = 1;
            entre = false;
        } else {
            if (e > u) {
                longitud = e / u;
                if (!entre && longitud > 1) {
                    p = 0;
                    ++ContadorSerie;
                }
            }
            for (int k = 0; k < e / u && j < rejilla.columnas; ++k, ++j) {
                ponerPieza(rejilla(fila, j), m, u, p, longitud, conex);
                if (longitud > 1)
                    ++p;
            }
            if (!entre && e > u) {
                p = 0;
                longitud = 1;
            }
        }
    }
}

int rejillaOrdinaria(int conex)
{
    const std::vector<int> miembros = miembrosDe(conex);
    if (!reservarRejilla(conex, int(miembros.size())))
        return 0;
    const VistaRejilla<CeldaConex> rejilla = rejillaDe(conex);
    for (std::size_t r = 0; r < miembros.size(); ++r)
        llenarFilaOrdinaria(rejilla, conex, int(r), miembros[r]);
    return 1;
}

// The arrangement of a flexible connection: each level is one row, and the
// order in which a level's lines take their columns decides how wide the
// level gets. A bounded search samples a few orders per level and keeps the
// first arrangement in which no level is wider than the widest level's
// sessions, else the narrowest one it met.
class DistribucionFlex
{
public:
    DistribucionFlex(int conex, int nivelMax);
    void distribuir();

private:
    using Orden = std::array<std::array<std::uint8_t, MaxPorNivel>, MaxNiveles + 1>;

    int BuscarDistribucionFlex(int nivel);
    int ProbarDistribucionFlex();
    bool colocarMiembro(int fila, int m);
    int buscarTramo(int piezas, const auto &sirve) const;
    bool vacia(int fila, int columna) const { return !rejilla.linea(fila, columna); }
    bool socioEnOtraFila(int fila, int ncon) const;
    bool adyacenciaPermitida(int fila, const Asig &am, int columna) const;
    int ultimaColumnaUsada(int fila) const;

    int ConexEnCurso;
    int NivelMax;
    VistaRejilla<CeldaConex> rejilla;
    // Every trial numbers its sessions from the same start, so that many
    // trials do not run the numbers out of their 16 bits.
    int serieInicial = ContadorSerie;
    int UnidadesNivelMax = 0;
    int ContadorLlamadas = 0;
    int MejorPuntuacion = SinColumnas;
    bool HaySesionesLargas = false;
    std::array<std::array<std::int32_t, MaxPorNivel>, MaxNiveles + 1> MiembrosNivel;
    std::array<int, MaxNiveles + 1> NMiembrosNivel{};
    std::array<std::uint32_t, MaxNiveles + 1> FactNivel{};
    std::array<std::uint32_t, MaxNiveles + 1> PasoNivel{};
    Orden PermNivel;
    Orden MejorPerm;
};

DistribucionFlex::DistribucionFlex(int conex, int nivelMax)
    : ConexEnCurso(conex), NivelMax(nivelMax), rejilla(rejillaDe(conex))
{
    const int u = unidad();
    std::array<int, MaxNiveles + 1> medias{};
    for (auto &nivel : MiembrosNivel)
        nivel.fill(-1);
    for (const int m : miembrosDe(conex)) {
        const int nivel = NivelConexion(Asigs[std::size_t(m)]);
        const AuxAsig &x = *ObtenerAuxAsig(m);
        for (int n = 0; n < MaxElementosLista && x.ListaSesiCon[n] != 0; ++n)
            if (EsLongitudSesion(x.ListaSesiCon[n]))
                medias[std::size_t(nivel)] += x.ListaSesiCon[n];
        for (int n = 0; n < MaxElementosLista && x.ListaSesi[n] != 0; ++n)
            if (EsLongitudSesion(x.ListaSesi[n]) && x.ListaSesi[n] > u)
                HaySesionesLargas = true;
        auto &lineas = MiembrosNivel[std::size_t(nivel)];
        if (const auto libre = std::ranges::find(lineas, -1); libre != lineas.end())
            *libre = m;
    }
    UnidadesNivelMax = std::ranges::max(medias) / u;

    for (int nivel = 0; nivel <= MaxNiveles; ++nivel) {
        const auto &lineas = MiembrosNivel[std::size_t(nivel)];
        NMiembrosNivel[std::size_t(nivel)] = int(std::ranges::find(lineas, -1) - lineas.begin());
        std::iota(PermNivel[std::size_t(nivel)].begin(), PermNivel[std::size_t(nivel)].end(), std::uint8_t(0));
        FactNivel[std::size_t(nivel)] = Factorial(NMiembrosNivel[std::size_t(nivel)]);
        PasoNivel[std::size_t(nivel)] = std::max<std::uint32_t>(1, FactNivel[std::size_t(nivel)] / 10);
    }
    // What stays when no trial gets through: the lines in their own order.
    MejorPerm = PermNivel;
}

void DistribucionFlex::distribuir()
{
    BuscarDistribucionFlex(1);
    PermNivel = MejorPerm;
    ProbarDistribucionFlex();
}

// A complete arrangement is tried each time the search enters the last
// level, with the orders the levels hold at that moment.
int DistribucionFlex::BuscarDistribucionFlex(int nivel)
{
    if (ContadorLlamadas >= MaxLlamadas)
        return 0;
    ++ContadorLlamadas;
    if (nivel == NivelMax && ProbarDistribucionFlex() == 1) {
        ContadorLlamadas = MaxLlamadas; // found: every pending step stops
        return 0;
    }
    if (nivel > NivelMax)
        return 0;
    const std::size_t l = std::size_t(nivel);
    // 64 bits: the 32-bit factorial of many lines lies close to 2^32, and
    // the step must not wrap round below it.
    for (std::uint64_t s = 0; s < FactNivel[l]; s += PasoNivel[l]) {
        std::iota(PermNivel[l].begin(), PermNivel[l].end(), std::uint8_t(0));
        Permutacion(NMiembrosNivel[l], std::uint32_t(s), PermNivel[l]);
        BuscarDistribucionFlex(nivel + 1);
    }
    return nivel;
}

int DistribucionFlex::ProbarDistribucionFlex()
{
    Conex &h = Conexiones[std::size_t(ConexEnCurso)];
    h.Columnas = rejilla.columnas;
    ContadorSerie = serieInicial;
    for (int f = 0; f <= NivelMax; ++f)
        for (int k = 0; k < rejilla.columnas; ++k)
            VaciarCeldaConex(rejilla(f, k));

    int peor = -1;
    bool cabe = true;
    for (int nivel = 1; nivel <= NivelMax; ++nivel) {
        const std::size_t l = std::size_t(nivel);
        if (NMiembrosNivel[l] == 0) {
            peor = std::max(peor, SinColumnas);
            cabe = false;
            continue;
        }
        for (int i = 0; i < NMiembrosNivel[l]; ++i) {
            const int m = MiembrosNivel[l][PermNivel[l][std::size_t(i)]];
            if (m >= 0 && !colocarMiembro(nivel - 1, m))
                return 0;
        }
        const int ultima = ultimaColumnaUsada(nivel - 1);
        peor = std::max(peor, ultima);
        cabe = cabe && ultima <= UnidadesNivelMax - 1;
    }

    if (cabe) {
        h.Filas = NivelMax;
        MejorPerm = PermNivel;
        return 1;
    }
    if (peor < MejorPuntuacion) {
        MejorPuntuacion = peor;
        MejorPerm = PermNivel;
    }
    return 0;
}

bool DistribucionFlex::colocarMiembro(int fila, int m)
{
    AuxAsig &x = *ObtenerAuxAsig(m);
    const Asig &am = Asigs[std::size_t(m)];
    x.EnDistribucion = 1;
    const int u = unidad();
    const bool enOrdinaria = EnConexionOrdinaria(am);
    const int ncon = enOrdinaria ? am.NCON : Ninguno;
    // Its partners of the ordinary connection sit in rows above.
    const auto junto = [&](int k) {
        if (!vacia(fila, k))
            return false;
        for (int f = 0; f < fila; ++f)
            if (const Asig *o = rejilla.linea(f, k); o && o->NCON == am.NCON)
                return true;
        return false;
    };
    const auto libre = [&](int k) {
        return vacia(fila, k) && !ChocaEnColumna(ConexEnCurso, m, k)
            && (!HaySesionesLargas || adyacenciaPermitida(fila, am, k));
    };

    int p = 0;
    int longitud = 1;
    bool entre = false;
    const std::uint8_t(&lista)[15] = x.ListaSesiCon;
    for (int n = 0; n < MaxElementosLista && lista[n] != 0; ++n) {
        const std::uint8_t e = lista[n];
        if (e == '.') {
            // Takes no column here; inside brackets it leaves the block as
            // it is.
            if (!entre) {
                p = 0;
                longitud = 1;
            }
        } else if (e == '(') {
            longitud = longitudBloque(lista, n, u, 0);
            p = 0;
            ++ContadorSerie;
            entre = true;
        } else if (e == ')') {
            p = 0;
            longitud = 1;
            entre = false;
        } else {
            if (e > u) {
                longitud = e / u;
                if (!entre && longitud > 1) {
                    p = 0;
                    ++ContadorSerie;
                }
            }
            if (const int piezas = e / u; piezas > 0) {
                int desde = enOrdinaria ? buscarTramo(piezas, junto) : -1;
                if (desde < 0 && enOrdinaria && socioEnOtraFila(fila, am.NCON))
                    return false;
                if (desde < 0)
                    desde = buscarTramo(piezas, libre);
                if (desde < 0)
                    return false;
                for (int k = desde; k < desde + piezas; ++k) {
                    ponerPieza(rejilla(fila, k), m, u, p, longitud, ncon);
                    if (longitud > 1)
                        ++p;
                }
            }
            if (!entre && e > u) {
                p = 0;
                longitud = 1;
            }
        }
    }
    return true;
}

// The first of `piezas` consecutive columns, all inside the grid, that all
// suit; -1 when there is none.
int DistribucionFlex::buscarTramo(int piezas, const auto &sirve) const
{
    for (int desde = 0; desde + piezas <= rejilla.columnas; ++desde) {
        int k = desde;
        while (k < desde + piezas && sirve(k))
            ++k;
        if (k == desde + piezas)
            return desde;
    }
    return -1;
}

bool DistribucionFlex::socioEnOtraFila(int fila, int ncon) const
{
    for (int f = 0; f <= NivelMax; ++f) {
        if (f == fila)
            continue;
        for (int k = 0; k < rejilla.columnas; ++k)
            if (const Asig *o = rejilla.linea(f, k); o && o->NCON == ncon)
                return true;
    }
    return false;
}

// Two sessions of one subject and group side by side would read as one
// longer session; such a place is refused while another row runs a long
// session across the same columns.
bool DistribucionFlex::adyacenciaPermitida(int fila, const Asig &am, int columna) const
{
    const auto mismaMateria = [&](int k) {
        const Asig *o = rejilla.linea(fila, k);
        return o && o->NomAsg == am.NomAsg && o->Grupo == am.Grupo && o->TIPO != 'B' && am.TIPO != 'B';
    };
    const auto sigue = [&](int f, int atras, int longitudMinima) {
        const CeldaConex &celda = rejilla(f, columna);
        if (!rejilla.linea(f, columna) || celda.Longitud <= longitudMinima || celda.Pieza <= 0)
            return false;
        for (int k = columna - atras; k < columna; ++k)
            if (rejilla(f, k).Asig != celda.Asig)
                return false;
        return true;
    };
    for (int atras = 1; atras <= 2; ++atras) {
        if (columna < atras || !mismaMateria(columna - atras))
            continue;
        for (int f = 0; f <= NivelMax; ++f)
            if (f != fila && sigue(f, atras, atras))
                return false;
    }
    return true;
}

int DistribucionFlex::ultimaColumnaUsada(int fila) const
{
    for (int k = rejilla.columnas - 1; k >= 0; --k)
        if (!vacia(fila, k))
            return k;
    return -1;
}

int rejillaFlexible(int conex)
{
    const std::vector<int> miembros = miembrosDe(conex);
    int nivelMax = 0;
    for (const int m : miembros)
        ObtenerAuxAsig(m)->EnDistribucion = 0;
    for (const int m : miembros) {
        const int nivel = NivelConexion(Asigs[std::size_t(m)]);
        if (nivel == Ninguno)
            return 0;
        nivelMax = std::max(nivelMax, nivel);
    }
    if (!reservarRejilla(conex, nivelMax + 1))
        return 0;
    DistribucionFlex(conex, nivelMax).distribuir();
    return 1;
}

bool vaciaOIgual(const CeldaConex &vieja, const CeldaConex &nueva)
{
    const auto vacia = [](const CeldaConex &c) { return !ObtenerAsig(c.Asig) && c.Unidad == SinUnidad; };
    if (vacia(vieja) && vacia(nueva))
        return true;
    return vieja.Asig == nueva.Asig && vieja.Unidad == nueva.Unidad && vieja.Pieza == nueva.Pieza
        && vieja.Longitud == nueva.Longitud;
}

// Two lines of the old arrangement in one column that now share a teacher
// or a room: the arrangement no longer holds.
bool hayChoque(const VistaRejilla<const CeldaConex> &vieja)
{
    for (int k = 0; k < vieja.columnas; ++k) {
        for (int fa = 0; fa < vieja.filas; ++fa) {
            const Asig *a = vieja.linea(fa, k);
            if (!a)
                continue;
            for (int fb = 0; fb < vieja.filas; ++fb) {
                const Asig *b = vieja.linea(fb, k);
                if (fb != fa && b && (!EnConexionOrdinaria(*b) || b->NCON != a->NCON) && compartenProfOAula(*b, *a))
                    return true;
            }
        }
    }
    return false;
}

// Every row of the new grid holds the same pieces as the old one, in any
// order of columns.
bool mismasPiezas(const VistaRejilla<const CeldaConex> &vieja, const VistaRejilla<CeldaConex> &nueva)
{
    // vaciaOIgual sorts cells into kinds (empty, or one piece), so a row
    // whose columns already pair up one by one also pairs up below.
    const auto igualColumnaAColumna = [&](int f) {
        if (vieja.columnas != nueva.columnas)
            return false;
        for (int k = 0; k < nueva.columnas; ++k)
            if (!vaciaOIgual(vieja(f, k), nueva(f, k)))
                return false;
        return true;
    };
    std::vector<bool> usada(std::size_t(vieja.columnas));
    for (int f = 0; f < nueva.filas; ++f) {
        if (igualColumnaAColumna(f))
            continue;
        std::fill(usada.begin(), usada.end(), false);
        for (int k = 0; k < nueva.columnas; ++k) {
            for (int kv = 0; kv < vieja.columnas; ++kv) {
                if (!usada[std::size_t(kv)] && vaciaOIgual(vieja(f, kv), nueva(f, k))) {
                    usada[std::size_t(kv)] = true;
                    break;
                }
            }
        }
        for (int kv = 0; kv < std::min(nueva.columnas, vieja.columnas); ++kv)
            if (!usada[std::size_t(kv)])
                return false;
    }
    return true;
}

// The arrangement the grid had before the key assignment, when its lines
// and their sessions have not changed.
void restaurarDistribucion(int conex)
{
    if (conex == ConexARedistribuir) {
        ConexARedistribuir = Ninguno;
        return;
    }
    const VistaRejilla<const CeldaConex> vieja = copiaDe(conex);
    const VistaRejilla<CeldaConex> nueva = rejillaDe(conex);
    if (!vieja || !nueva || vieja.filas != nueva.filas || hayChoque(vieja) || !mismasPiezas(vieja, nueva))
        return;
    const int columnas = std::min(vieja.columnas, nueva.columnas);
    for (int f = 0; f <= nueva.filas; ++f) {
        for (int k = 0; k < nueva.columnas; ++k)
            nueva(f, k) = k < columnas ? vieja(f, k) : celdaVacia();
    }
}

} // namespace

bool EnConexionFlexible(const Asig &a)
{
    return a.NCONFLEX >= 1 && a.NCONFLEX < MaxConexiones;
}

int NivelConexion(const Asig &a)
{
    return a.NIVELCON >= 1 && a.NIVELCON <= MaxNiveles ? a.NIVELCON : Ninguno;
}

void VaciarCeldaConex(CeldaConex &celda)
{
    celda = CeldaConex{};
    celda.Asig = Ninguno;
    celda.Unidad = SinUnidad;
    celda.Pieza = -1;
    celda.Longitud = -1;
    celda.Agrupacion = 0;
    celda.NCON = Ninguno;
    celda.Serie = Ninguno;
    celda.Reservado[0] = celda.Reservado[1] = -1;
}

int CrearRejillaConex(int conex)
{
    ContadorSerie = -1;
    if (!conexValida(conex) || AuxAsigs.empty() || miembrosDe(conex).empty())
        return 0;
    const int hecha = Conexiones[std::size_t(conex)].Tipo == 0 ? rejillaOrdinaria(conex) : rejillaFlexible(conex);
    if (!hecha)
        return 0;
    restaurarDistribucion(conex);
    return 1;
}

void AgruparColumnasConex(int conex)
{
    if (!conexValida(conex))
        return;
    const VistaRejilla<CeldaConex> rejilla = rejillaDe(conex);
    if (!rejilla || rejilla.filas == 0)
        return;
    const int filas = rejilla.filas;
    const int columnas = rejilla.columnas;
    const auto continua = [&](int k) {
        for (int f = 0; f < filas; ++f)
            if (rejilla.linea(f, k) && rejilla(f, k).Pieza > 0)
                return true;
        return false;
    };

    int bloque = 1;
    for (int x = 0; x < columnas;) {
        int inicio = x;
        while (inicio < columnas && continua(inicio))
            ++inicio;
        if (inicio == columnas)
            break;
        int longitud = rejilla(0, inicio).Longitud;
        for (int f = 0; f < filas; ++f)
            if (rejilla(f, inicio).Longitud > std::max<int>(longitud, 0))
                longitud = rejilla(f, inicio).Longitud;
        // An empty column has no block. Stopping here would leave the later
        // columns without one too, and the session builder would stack them
        // all as a single ring too long for any day.
        if (longitud < 1) {
            x = inicio + 1;
            continue;
        }
        // A session that starts inside the block and runs past its end
        // ("12" beside "2") belongs to it: otherwise its tail would stand in
        // no block and be stacked with the rest of the week.
        for (int k = inicio + 1; k < std::min(inicio + longitud, columnas); ++k)
            for (int f = 0; f < filas; ++f)
                if (rejilla.linea(f, k) && rejilla(f, k).Pieza == 0)
                    longitud = std::max<int>(longitud, k - inicio + rejilla(f, k).Longitud);
        // A session cut at the end of the week keeps its full length.
        const int fin = std::min(inicio + longitud, columnas);
        for (int k = inicio; k < fin; ++k) {
            for (int f = 0; f < filas; ++f) {
                CeldaConex &celda = rejilla(f, k);
                celda.Agrupacion = std::int16_t(k == 0 ? 0 : celda.Pieza == 0 ? k - inicio : rejilla(f, k - 1).Agrupacion);
            }
        }
        for (int k = inicio; k < fin; ++k) {
            for (int f = 0; f < filas; ++f) {
                if (rejilla(f, k).Unidad != SinUnidad) {
                    rejilla(filas, k).Unidad = std::uint8_t(bloque);
                    break;
                }
            }
        }
        ++bloque;
        x = inicio + longitud;
    }
}

int ChocaEnColumna(int conex, int asig, int columna)
{
    const Asig *m = ObtenerAsig(asig);
    if (!m || !conexValida(conex))
        return 0;
    const VistaRejilla<CeldaConex> rejilla = rejillaDe(conex);
    if (!rejilla || columna < 0 || columna >= rejilla.columnas)
        return 0;
    for (int f = 0; f < rejilla.filas; ++f) {
        const Asig *o = rejilla.linea(f, columna);
        if (o && o != m && chocan(conex, *m, *o))
            return 1;
    }
    return 0;
}

void Permutacion(int n, std::uint32_t k, std::span<std::uint8_t> out)
{
    n = std::min(n, int(out.size()));
    if (n <= 0)
        return;
    if (n == 1) {
        out[0] = 0;
        return;
    }
    if (n == 2) {
        out[0] = k == 0 ? 0 : 1;
        out[1] = k == 0 ? 1 : 0;
        return;
    }
    // The values 1..n still free, in increasing order; positions are 1-based.
    std::vector<int> libres(static_cast<std::size_t>(n));
    std::iota(libres.begin(), libres.end(), 1);
    std::vector<int> posicion(static_cast<std::size_t>(n) + 1);
    for (int q = n; q >= 3; --q) {
        // The 32-bit factorial wraps for many items: keep the pick inside
        // what is left.
        const std::uint32_t f = Factorial(q - 1);
        const std::size_t i = f == 0 ? 0 : std::min<std::size_t>(k / f, libres.size() - 1);
        if (f != 0)
            k %= f;
        posicion[std::size_t(q)] = libres[i];
        libres.erase(libres.begin() + std::ptrdiff_t(i));
    }
    posicion[2] = k == 0 ? libres[0] : libres[1];
    posicion[1] = k == 0 ? libres[1] : libres[0];
    for (int i = 0; i < n; ++i)
        out[std::size_t(i)] = std::uint8_t(posicion[std::size_t(i) + 1] - 1);
}

std::uint32_t Factorial(int n)
{
    std::uint32_t f = 1;
    for (int i = 2; i <= n; ++i)
        f *= std::uint32_t(i);
    return f;
}

float NAsigsEnConex(int conex)
{
    if (!conexValida(conex))
        return 0;
    const std::vector<std::int32_t> &lista = MiembrosConex[std::size_t(conex)];
    int n = 0;
    while (std::size_t(n) < lista.size() && n < 100 && lista[std::size_t(n)] != -1)
        ++n;
    return float(n);
}

void EnlazarAsigProf(int pieza)
{
    Sesion *s = ObtenerSesion(pieza);
    if (!s || s->Inicio == -1 || s->Asig == Ninguno || s->Prof < Indeterminado || s->ProfReasignado < Indeterminado)
        return;
    for (int b = 0; b < pieza; ++b) {
        const Sesion *anterior = ObtenerSesion(b);
        if (anterior && anterior->ProfElegido == s->ProfElegido && anterior->Asig == s->Asig) {
            s->FilaAsigProf = anterior->FilaAsigProf;
            return;
        }
    }
    const Asig *a = ObtenerAsig(s->Asig);
    if (!a || a->ID >= Ninguno)
        return;
    const std::int32_t fila = BuscarFilaAsigProf(*a);
    if (fila == Ninguno)
        return;
    s->FilaAsigProf = fila;
    AsigProf &ap = AsigProfs[std::size_t(fila)];
    for (std::size_t t = 0; t < std::size(ap.Prof); ++t) {
        if (ap.Prof[t] < MaxProfes && ap.Prof[t] == s->ProfElegido) {
            ++ap.GruposDados[t];
            break;
        }
    }
}

// --- Other arrangements of a flexible connection

std::int32_t ColumnaMovible[MaxSlots] = {};
std::int32_t EstadoOtra[MaxFilasOtra] = {};

namespace {

// A cell the user fixed to a slot keeps the piece's start in its first reserved int32.
bool celdaFijada(const CeldaConex &celda)
{
    return celda.Reservado[0] >= 0;
}

bool tieneSerie(const CeldaConex &celda)
{
    return celda.Serie >= 0 && celda.Serie != Ninguno;
}

// One past the last column in which some row holds a class line.
int columnasUsadas(const VistaRejilla<CeldaConex> &rejilla)
{
    int usadas = 0;
    for (int k = 0; k < rejilla.columnas; ++k)
        for (int f = 0; f < rejilla.filas; ++f)
            if (rejilla.linea(f, k))
                usadas = k + 1;
    return usadas;
}

// The ordinary connection of a cell's class line, 0 when it has none.
int conexionOrdinaria(const VistaRejilla<CeldaConex> &rejilla, int fila, int columna)
{
    const Asig *a = rejilla.linea(fila, columna);
    return a && a->NCON >= 1 && a->NCON < MaxConexiones ? a->NCON : 0;
}

// The rows that rotate with row a: those whose class lines share an ordinary
// connection with one of a's in the same column, a among them; empty when none.
std::vector<int> filasAtadas(const VistaRejilla<CeldaConex> &rejilla, int a, int g)
{
    std::vector<int> atadas;
    for (int h = 0; h < rejilla.filas; ++h)
        for (int k = 0; k < g; ++k) {
            const int ncon = ColumnaMovible[k] ? conexionOrdinaria(rejilla, a, k) : 0;
            if (ncon != 0 && conexionOrdinaria(rejilla, h, k) == ncon) {
                atadas.push_back(h);
                break;
            }
        }
    return atadas;
}

// One step to the left over the movable columns below g, the first cell going last.
void rotarFila(const VistaRejilla<CeldaConex> &rejilla, int fila, int g)
{
    std::vector<int> movibles;
    for (int k = 0; k < g; ++k)
        if (ColumnaMovible[k])
            movibles.push_back(k);
    if (movibles.size() < 2)
        return;
    const CeldaConex primera = rejilla(fila, movibles.front());
    for (std::size_t i = 0; i + 1 < movibles.size(); ++i)
        rejilla(fila, movibles[i]) = rejilla(fila, movibles[i + 1]);
    rejilla(fila, movibles.back()) = primera;
}

// The pieces of a session stay in order, side by side, and within the grid.
bool sesionesEnteras(const VistaRejilla<CeldaConex> &rejilla, int a, const std::vector<int> &moviles, int g)
{
    for (int k = 0; k + 1 < g; ++k) {
        if (!rejilla.linea(a, k))
            continue;
        for (const int h : moviles) {
            const CeldaConex &esta = rejilla(h, k);
            const CeldaConex &siguiente = rejilla(h, k + 1);
            if (!rejilla.linea(h, k) || !rejilla.linea(h, k + 1) || (esta.Longitud == 1 && siguiente.Longitud == 1))
                continue;
            if (esta.Pieza > 0 && k == 0)
                return false;
            if (siguiente.Pieza < siguiente.Longitud - 1 && k == g - 2)
                return false;
            if (tieneSerie(esta) && siguiente.Serie == esta.Serie && siguiente.Pieza != esta.Pieza + 1)
                return false;
            if (tieneSerie(esta) && siguiente.Serie != esta.Serie && esta.Pieza < esta.Longitud - 1)
                return false;
            if (celdaFijada(esta))
                return false;
        }
    }
    return true;
}

bool sinChoques(int conex, const VistaRejilla<CeldaConex> &rejilla, const std::vector<int> &moviles, int g)
{
    for (const int h : moviles)
        for (int k = 0; k < g; ++k)
            if (rejilla.linea(h, k) && ChocaEnColumna(conex, rejilla(h, k).Asig, k))
                return false;
    return true;
}

// No row starts the same class line twice within one block of columns.
bool unInicioPorBloque(int conex, const VistaRejilla<CeldaConex> &rejilla, int g)
{
    AgruparColumnasConex(conex);
    for (int f = 0; f < rejilla.filas; ++f)
        for (int x = 0; x < g; ++x) {
            const std::int32_t linea = rejilla(f, x).Asig;
            if (!rejilla.linea(f, x))
                continue;
            int inicios = 0;
            for (int k = 0; k < g; ++k)
                if (rejilla(rejilla.filas, k).Unidad == rejilla(rejilla.filas, x).Unidad && rejilla(f, k).Asig == linea
                    && rejilla(f, k).Pieza == 0)
                    ++inicios;
            if (inicios >= 2)
                return false;
        }
    return true;
}

void numerarBloques(const VistaRejilla<CeldaConex> &rejilla)
{
    int bloque = 1;
    for (int m = 0; m < rejilla.columnas; ++m) {
        rejilla(rejilla.filas, m).Unidad = std::uint8_t(bloque);
        bool continua = false;
        for (int f = 0; f < rejilla.filas; ++f)
            continua = continua || (rejilla.linea(f, m) && rejilla(f, m).Pieza < rejilla(f, m).Longitud - 1);
        if (!continua)
            ++bloque;
    }
}

} // namespace

int RotarFilaConex(int conex, int fila)
{
    if (!conexValida(conex))
        return 0;
    const VistaRejilla<CeldaConex> rejilla = rejillaDe(conex);
    if (!rejilla || fila < 0 || fila >= rejilla.filas)
        return 0;
    const int g = columnasUsadas(rejilla);
    std::vector<int> moviles = filasAtadas(rejilla, fila, g);
    // A row tied to one above it moves only with that one.
    if (!moviles.empty() && moviles.front() < fila)
        return g;
    if (moviles.empty())
        moviles.push_back(fila);
    for (int pasos = 1;; ++pasos) {
        for (const int h : moviles)
            rotarFila(rejilla, h, g);
        if (pasos >= g)
            return g;
        if (sesionesEnteras(rejilla, fila, moviles, g) && sinChoques(conex, rejilla, moviles, g)
            && unInicioPorBloque(conex, rejilla, g))
            return pasos;
    }
}

int OtraDistribucionConex(int conex)
{
    if (!conexValida(conex) || Conexiones[std::size_t(conex)].Tipo == 0)
        return 0;
    const VistaRejilla<CeldaConex> rejilla = rejillaDe(conex);
    if (!rejilla)
        return 0;
    std::ranges::fill(ColumnaMovible, 1);
    const int n = columnasUsadas(rejilla);
    int movibles = n;
    for (int k = 0; k < n; ++k)
        for (int f = 0; f < rejilla.filas; ++f)
            if (rejilla.linea(f, k) && celdaFijada(rejilla(f, k))) {
                ColumnaMovible[k] = 0;
                --movibles;
                break;
            }

    const int filas = std::min(rejilla.filas, MaxFilasOtra);
    std::int32_t contador[MaxFilasOtra] = {};
    // The odometer: row r turns once each time the rows below it have come round.
    const std::function<bool(int)> girar = [&](int r) {
        for (contador[r] = EstadoOtra[r]; contador[r] < movibles;) {
            if (r + 1 < filas && girar(r + 1))
                return true;
            const int a = RotarFilaConex(conex, r);
            contador[r] += a;
            if (r + 1 < filas && contador[r + 1] >= movibles)
                std::fill(contador + r + 1, contador + filas, 0);
            if (a > 0 && a < movibles)
                return true;
            ++contador[r];
        }
        return false;
    };
    const bool otra = filas >= 2 && girar(1);

    numerarBloques(rejilla);
    std::copy(contador + 1, contador + MaxFilasOtra, EstadoOtra + 1);
    return otra ? 1 : 0;
}
