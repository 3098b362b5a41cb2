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

constexpr int K = DistribucionConex::ColumnasACambiar;

} // namespace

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
    for (int j = 0; j < K; ++j)
        producto *= std::uint32_t(n - j);
    estado.totalCombinaciones = n < K ? 0 : producto / Factorial(K);
}

const std::vector<std::int16_t> &DistribucionConex::disposicion(int nivel) const
{
    m_disposicion.resize(std::size_t(std::max(ColumnasUsadas, 0)));
    for (int x = 0; x < int(m_disposicion.size()); ++x) {
        const CeldaConex *c = Celda(nivel, x);
        m_disposicion[std::size_t(x)] = std::int16_t(c ? c->Asig : Ninguno);
    }
    return m_disposicion;
}

void DistribucionConex::sembrarHistorial(int nivel)
{
    m_historial.Sembrar(disposicion(nivel));
}

bool DistribucionConex::movible(int nivel, int columna) const
{
    const CeldaConex *c = Celda(nivel, columna);
    if (!c)
        return false;
    if (c->Asig == Ninguno)
        return true;
    const Asig *a = ObtenerAsig(c->Asig);
    return c->Reservado[0] == -1 && c->Pieza <= 0 && a && !(a->NCON >= 1 && a->NCON < MaxConexiones);
}

bool DistribucionConex::SeleccionValida(int nivel) const
{
    const EstadoNivel &e = m_niveles[std::size_t(nivel)];
    for (const std::uint8_t x : e.seleccion)
        if (!movible(nivel, x))
            return false;
    for (int i = 0; i < K; ++i)
        for (int j = 0; j < K; ++j) {
            const Asig *a = linea(nivel, e.seleccion[std::size_t(i)]);
            const Asig *b = linea(nivel, e.seleccion[std::size_t(j)]);
            if (a && !b)
                return true;
            if (a && b && (a->NomAsg != b->NomAsg || a->Grupo != b->Grupo || a->Prof != b->Prof || a->Aula != b->Aula))
                return true;
        }
    return false;
}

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
    m_primeras.clear();
    for (int x = 0; x < ColumnasUsadas; ++x)
        if (const CeldaConex *c = Celda(nivel, x); c && c->Asig != Ninguno && c->Pieza == 0)
            m_primeras.emplace_back(c->Asig, grupo(x));
    std::ranges::sort(m_primeras);
    return std::ranges::adjacent_find(m_primeras) != m_primeras.end();
}

bool DistribucionConex::BuscarOtraPorNivel(int nivel)
{
    EstadoNivel &e = m_niveles[std::size_t(nivel)];
    const int n = columnasBusqueda();
    std::vector<CeldaConex> &copia = m_copia;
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
        int w = 1;
        for (const std::uint8_t x : e.seleccion)
            if (linea(nivel, x))
                w = std::max<int>(w, Celda(nivel, x)->Longitud);
        // Blocks of w columns change places: both must lie inside the used
        // columns without overlapping, and hold no placed piece and no line
        // of a plain connection, or the exchange would tear a session or
        // move what must stay.
        const auto desplazable = [&](int x, int m) {
            const CeldaConex *c = Celda(nivel, x + m);
            const Asig *a = c ? ObtenerAsig(c->Asig) : nullptr;
            const bool entera = c && (c->Asig == Ninguno || (c->Pieza <= m && m - c->Pieza + c->Longitud <= w));
            return entera && c->Reservado[0] == -1 && !(a && a->NCON >= 1 && a->NCON < MaxConexiones);
        };
        bool rechazada = std::abs(int(e.seleccion[0]) - int(e.seleccion[1])) < w;
        for (int j = 0; j < K && !rechazada; ++j) {
            const int a = e.seleccion[std::size_t(j)];
            const int d = e.seleccion[e.permutacion[std::size_t(j)]];
            if (a + w > n || d + w > n) {
                rechazada = true;
                break;
            }
            for (int m = 0; m < w && !rechazada; ++m)
                rechazada = !desplazable(a, m);
            if (!linea(nivel, a))
                continue;
            for (int m = 0; m < w && !rechazada; ++m)
                if (const CeldaConex *c = Celda(nivel, a + m); c->Asig != Ninguno)
                    rechazada = !SinChoqueConex(c->Asig, d + m);
        }
        if (rechazada) {
            ++e.numPermutacion;
            continue;
        }

        // The two blocks as they were, then each written where the other stood.
        copia.clear();
        for (const std::uint8_t x : e.seleccion)
            for (int m = 0; m < w; ++m)
                copia.push_back(*Celda(nivel, x + m));
        for (int j = 0; j < K; ++j) {
            const int p = e.seleccion[std::size_t(j)];
            const int origen = e.permutacion[std::size_t(j)];
            for (int m = 0; m < w; ++m)
                *Celda(nivel, p + m) = copia[std::size_t(origen * w + m)];
            int t = 0;
            for (int i = 0; i < NivelesConex; ++i)
                if (i != nivel)
                    t = std::max<int>(t, Celda(i, p)->Pieza);
            for (int i = 0; i < NivelesConex; ++i)
                if (CeldaConex *c = Celda(i, p); c->Longitud > 0)
                    c->Agrupacion = std::int16_t(t);
        }
        // An exchange refused from here on stays made: the walk goes on from
        // it with the next pair. An arrangement shown before is the cheaper
        // test, and refuses the same way as a line starting twice in a block.
        const std::vector<std::int16_t> &nueva = disposicion(nivel);
        if (m_historial.Contiene(nueva)) {
            ++e.numPermutacion;
            continue;
        }
        if (repiteLinea(nivel))
            continue;
        m_historial.Anotar(nueva);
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
    EstadoNivel &e = m_niveles[std::size_t(nivel)];
    if (e.numCombinacion >= e.totalCombinaciones) {
        reiniciarNivel(e);
        sembrarHistorial(nivel);
    }
    if (e.totalCombinaciones == 0)
        return false;
    if (++e.numPermutacion >= e.totalPermutaciones) {
        e.numPermutacion = 1;
        if (!siguienteSeleccion(nivel))
            return false;
    }
    return BuscarOtraPorNivel(nivel);
}
