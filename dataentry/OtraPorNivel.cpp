// "Otra combinación por nivel": another arrangement of one level of a
// flexible connection, by exchanging two of its column blocks, walking the
// pairs of columns in order and skipping arrangements already shown.

#include "dataentry/DistribucionConex.h"

#include "core/Conexiones.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The number of blocks chosen for each exchange. intercambioPosible compares seleccion[0] with
// seleccion[1], so it cannot be less than 2.
constexpr int K = DistribucionConex::ColumnasACambiar;

// Only NCON from 1 to MaxConexiones - 1 counts; a null line gives false. Lines that pass this test
// keep their columns during the search.
bool conexOrdinaria(const Asig *a)
{
    return a && a->NCON >= 1 && a->NCON < MaxConexiones;
}

} // namespace

// Selections store columns as 8-bit numbers, so the search stops at column 255 however wide the
// connection is.
int DistribucionConex::columnasBusqueda() const
{
    return std::min(ColumnasUsadas, 256);
}

void DistribucionConex::reiniciarNivel(EstadoNivel &estado) const
{
    for (int j = 0; j < K; ++j)
        estado.seleccion[std::size_t(j)] = estado.permutacion[std::size_t(j)] = std::uint8_t(j);
    estado.numPermutacion = 0;
    estado.numCombinacion = 0;
    estado.totalPermutaciones = Factorial(K);
    const int n = columnasBusqueda();
    std::uint32_t producto = 1;
    // Counts the ways to choose K columns out of n. With K at 2 and n at 6 the product is 6 * 5 =
    // 30, and dividing by 2 gives 15. With fewer columns than K the total is set to 0 and the
    // product is not used.
    for (int j = 0; j < K; ++j)
        producto *= std::uint32_t(n - j);
    estado.totalCombinaciones = n < K ? 0 : producto / Factorial(K);
}

void DistribucionConex::sembrarHistorial(int nivel)
{
    std::vector<std::int16_t> valores(std::size_t(std::max(ColumnasUsadas, 0)));
    for (int x = 0; x < int(valores.size()); ++x) {
        // A missing cell is recorded as Ninguno, the same as an empty one, so both compare equal
        // in the history.
        const CeldaConex *c = Celda(nivel, x);
        valores[std::size_t(x)] = std::int16_t(c ? c->Asig : Ninguno);
    }
    m_historial.Sembrar(DisposicionNivel(std::move(valores)));
}

// Gathers what the search needs to know about the level and the other levels of each column, so
// that candidates are tested without walking the whole grid. It must run before any function that
// uses m_filas or m_lineas, and gives false when the grid is too small.
bool DistribucionConex::prepararBusqueda(int nivel)
{
    m_ancho = Capacidad();
    const int usadas = ColumnasUsadas;
    // A negative ConexActual becomes a huge unsigned index and is refused here too. The grid needs
    // one row beyond the levels, because repiteLinea reads Unidad from row NivelesConex.
    if (std::size_t(ConexActual) >= RejillasConex.size() || usadas > m_ancho
        || RejillasConex[std::size_t(ConexActual)].size() < std::size_t((NivelesConex + 1) * m_ancho))
        return false;
    m_filas = RejillasConex[std::size_t(ConexActual)].data();
    std::vector<std::int16_t> valores(static_cast<std::size_t>(usadas));
    m_lineas.assign(std::size_t(usadas), nullptr);
    m_colocadas.assign(std::size_t(usadas), 0);
    m_piezaOtros.assign(std::size_t(usadas), 0);
    m_ocupantes.clear();
    m_inicioOcupantes.clear();
    for (int x = 0; x < usadas; ++x) {
        const CeldaConex &c = celdaBusqueda(nivel, x);
        valores[std::size_t(x)] = std::int16_t(c.Asig);
        m_lineas[std::size_t(x)] = ObtenerAsig(c.Asig);
        m_inicioOcupantes.push_back(int(m_ocupantes.size()));
        for (int i = 0; i < NivelesConex; ++i) {
            const CeldaConex &o = celdaBusqueda(i, x);
            // A placed piece in any level, the searched one included, closes the column to moves.
            if (o.Reservado[0] != -1)
                m_colocadas[std::size_t(x)] = 1;
            // The searched level is left out of the occupants, or its lines would clash with
            // themselves.
            if (i == nivel)
                continue;
            m_piezaOtros[std::size_t(x)] = std::max(m_piezaOtros[std::size_t(x)], o.Pieza);
            if (const Asig *y = ObtenerAsig(o.Asig))
                m_ocupantes.push_back({y->Prof, y->Aula});
        }
    }
    // Closes the last column. Occupants of column x lie from m_inicioOcupantes[x] up to
    // m_inicioOcupantes[x + 1]: columns with 2, 0 and 1 occupants give 0, 2, 2, 3.
    m_inicioOcupantes.push_back(int(m_ocupantes.size()));
    m_actual = DisposicionNivel(std::move(valores));
    return true;
}

// Whether line x could stand in columna beside the other levels. An empty line clashes with
// nobody, and a teacher or room equal to Ninguno is not compared.
bool DistribucionConex::sinChoqueBusqueda(const Asig *x, int columna) const
{
    if (m_colocadas[std::size_t(columna)])
        return false;
    if (!x)
        return true;
    for (int k = m_inicioOcupantes[std::size_t(columna)]; k < m_inicioOcupantes[std::size_t(columna) + 1]; ++k) {
        const Ocupante &y = m_ocupantes[std::size_t(k)];
        if ((x->Prof != Ninguno && x->Prof == y.prof) || (x->Aula != Ninguno && x->Aula == y.aula))
            return false;
    }
    return true;
}

// An empty cell can always be moved. An occupied one must be the first piece of its line, not
// placed, and not of an ordinary connection.
bool DistribucionConex::movible(int nivel, int columna) const
{
    const CeldaConex &c = celdaBusqueda(nivel, columna);
    if (c.Asig == Ninguno)
        return true;
    const Asig *a = m_lineas[std::size_t(columna)];
    return c.Reservado[0] == -1 && c.Pieza <= 0 && a && !conexOrdinaria(a);
}

bool DistribucionConex::SeleccionValida(int nivel) const
{
    const EstadoNivel &e = m_niveles[std::size_t(nivel)];
    for (const std::uint8_t x : e.seleccion)
        if (!movible(nivel, x))
            return false;
    // At least two of the chosen lines must differ in subject, group, teacher or room, or one
    // column must be empty and another not. Exchanging equals would show the same arrangement.
    for (int i = 0; i < K; ++i)
        for (int j = 0; j < K; ++j) {
            const Asig *a = m_lineas[e.seleccion[std::size_t(i)]];
            const Asig *b = m_lineas[e.seleccion[std::size_t(j)]];
            if (a && !b)
                return true;
            if (a && b && (a->NomAsg != b->NomAsg || a->Grupo != b->Grupo || a->Prof != b->Prof || a->Aula != b->Aula))
                return true;
        }
    return false;
}

// Advances to the next usable choice of columns and puts the permutation back to 0..K-1. False
// means the combinations have run out; numCombinacion then stays at the total, which makes the
// next OtraPorNivel start over.
bool DistribucionConex::siguienteSeleccion(int nivel)
{
    EstadoNivel &e = m_niveles[std::size_t(nivel)];
    do {
        SiguienteCombinacion(e.seleccion.data(), columnasBusqueda(), K);
        if (++e.numCombinacion >= e.totalCombinaciones)
            return false;
    } while (!SeleccionValida(nivel));
    for (int j = 0; j < K; ++j)
        e.permutacion[std::size_t(j)] = std::uint8_t(j);
    return true;
}

// A line starting twice in one block of columns.
bool DistribucionConex::repiteLinea(int nivel) const
{
    // Pairs each starting line with the Unidad of its column and sorts, so repeats become
    // neighbours. (12, 3) twice is a repeat; (12, 3) and (12, 4) are not.
    m_primeras.clear();
    for (int x = 0; x < ColumnasUsadas; ++x)
        if (const CeldaConex &c = celdaBusqueda(nivel, x); c.Asig != Ninguno && c.Pieza == 0)
            m_primeras.emplace_back(c.Asig, celdaBusqueda(NivelesConex, x).Unidad);
    std::ranges::sort(m_primeras);
    return std::ranges::adjacent_find(m_primeras) != m_primeras.end();
}

// Both blocks take the length of the longest chosen line, so lengths 1 and 3 give blocks of 3
// columns.
int DistribucionConex::anchoBloques(int nivel) const
{
    int w = 1;
    for (const std::uint8_t x : m_niveles[std::size_t(nivel)].seleccion)
        if (m_lineas[x])
            w = std::max<int>(w, celdaBusqueda(nivel, x).Longitud);
    return w;
}

// Blocks of w columns change places: both must lie inside the used columns
// without overlapping, and hold no placed piece and no line of a plain
// connection, or the exchange would tear a session or move what must stay.
bool DistribucionConex::intercambioPosible(int nivel, int w) const
{
    const EstadoNivel &e = m_niveles[std::size_t(nivel)];
    const int n = columnasBusqueda();
    const auto desplazable = [&](int x, int m) {
        const CeldaConex &c = celdaBusqueda(nivel, x + m);
        // The session must start and end inside the block. With w at 3 and its first piece at
        // offset 1, length 2 gives 1 - 0 + 2 = 3 and fits, while length 3 gives 4 and does not.
        const bool entera = c.Asig == Ninguno || (c.Pieza <= m && m - c.Pieza + c.Longitud <= w);
        return entera && c.Reservado[0] == -1 && !conexOrdinaria(m_lineas[std::size_t(x + m)]);
    };
    // Starts closer than w overlap: columns 4 and 6 with blocks of 3 share column 6.
    if (std::abs(int(e.seleccion[0]) - int(e.seleccion[1])) < w)
        return false;
    for (int j = 0; j < K; ++j) {
        const int a = e.seleccion[std::size_t(j)];
        const int d = e.seleccion[e.permutacion[std::size_t(j)]];
        if (a + w > n || d + w > n)
            return false;
        for (int m = 0; m < w; ++m)
            if (!desplazable(a, m))
                return false;
        if (!m_lineas[std::size_t(a)])
            continue;
        for (int m = 0; m < w; ++m)
            if (celdaBusqueda(nivel, a + m).Asig != Ninguno && !sinChoqueBusqueda(m_lineas[std::size_t(a + m)], d + m))
                return false;
    }
    return true;
}

// The two blocks as they were, then each written where the other stood.
void DistribucionConex::intercambiar(int nivel, int w)
{
    const EstadoNivel &e = m_niveles[std::size_t(nivel)];
    // Both blocks are copied before any cell is written, since the first write would destroy the
    // source of the second. Block origen starts at origen * w: with w at 3, offset 2 of block 1 is
    // entry 5.
    m_copia.clear();
    for (const std::uint8_t x : e.seleccion)
        for (int m = 0; m < w; ++m)
            m_copia.push_back(celdaBusqueda(nivel, x + m));
    for (int j = 0; j < K; ++j) {
        const int p = e.seleccion[std::size_t(j)];
        const int origen = e.permutacion[std::size_t(j)];
        for (int m = 0; m < w; ++m) {
            CeldaConex &c = celdaBusqueda(nivel, p + m);
            c = m_copia[std::size_t(origen * w + m)];
            // m_lineas and m_actual follow every cell moved, because the next tests in the same
            // search read them instead of the grid.
            m_lineas[std::size_t(p + m)] = ObtenerAsig(c.Asig);
            m_actual.Poner(p + m, std::int16_t(c.Asig));
        }
        for (int i = 0; i < NivelesConex; ++i)
            if (CeldaConex &c = celdaBusqueda(i, p); c.Longitud > 0)
                c.Agrupacion = m_piezaOtros[std::size_t(p)];
    }
}

// Tries permutations of the current columns, then the next choice of columns, until an arrangement
// passes every test. The accepted one is noted in the history and its columns are grouped again;
// false means the choices ran out.
bool DistribucionConex::BuscarOtraPorNivel(int nivel)
{
    EstadoNivel &e = m_niveles[std::size_t(nivel)];
    for (;;) {
        if (e.numPermutacion >= e.totalPermutaciones) {
            e.numPermutacion = 1;
            if (!siguienteSeleccion(nivel))
                return false;
        }
        Permutacion(K, e.numPermutacion, e.permutacion);
        ++e.numPermutacion;
        if (!SeleccionValida(nivel))
            continue;
        const int w = anchoBloques(nivel);
        if (!intercambioPosible(nivel, w)) {
            ++e.numPermutacion;
            continue;
        }
        intercambiar(nivel, w);
        // An exchange refused from here on stays made: the walk goes on from
        // it with the next pair. An arrangement shown before is the cheaper
        // test, and refuses the same way as a line starting twice in a block.
        if (m_historial.Contiene(m_actual)) {
            ++e.numPermutacion;
            continue;
        }
        if (repiteLinea(nivel))
            continue;
        m_historial.Anotar(m_actual);
        AgruparColumnasConex(ConexActual);
        return true;
    }
}

bool DistribucionConex::OtraPorNivel()
{
    if (!Flexible() || Fijada() || NivelesConex < 1)
        return false;
    if (!DistribucionCargada)
        CargarConex(ConexActual);
    if (m_niveles.size() != std::size_t(NivelesConex))
        return false;
    const int nivel = NivelActual = std::clamp(NivelActual, 0, NivelesConex - 1);
    if (!prepararBusqueda(nivel))
        return false;
    EstadoNivel &e = m_niveles[std::size_t(nivel)];
    // The previous walk reached its end: the counters start again and the history is seeded from
    // the arrangement on view, so earlier ones may be shown once more.
    if (e.numCombinacion >= e.totalCombinaciones) {
        reiniciarNivel(e);
        m_historial.Sembrar(m_actual);
    }
    // Still zero after the restart when there are fewer columns than blocks to exchange.
    if (e.totalCombinaciones == 0)
        return false;
    if (++e.numPermutacion >= e.totalPermutaciones) {
        e.numPermutacion = 1;
        if (!siguienteSeleccion(nivel))
            return false;
    }
    return BuscarOtraPorNivel(nivel);
}
