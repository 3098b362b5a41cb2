/*
 * Gathers one day of a teacher's grid into a fixed array of pieces, and counts the day's cells of
 * pieces not of type G when asked. The last day read is kept together with everything it depends
 * on, so an equal request returns at once.
 */
#include "generation/PiezasDelDia.h"

#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <bit>

void PiezasDelDia::leer(const Ocupacion &prof, int capas, int dia0, int n, int u, int bandaPropia, bool contarCeldas)
{
    const Lectura lectura{prof.sello(), Movidas.escritas(), capas, dia0, n, u, bandaPropia, UsarBandas != 0,
                          contarCeldas};
    if (lectura == m_leida)
        return;
    m_leida = lectura;
    m_num = 0;
    m_celdasNoG = 0;
    std::array<const std::int32_t *, NumMarcos> celdas{};
    for (int capa = 0; capa < capas; ++capa)
        celdas[std::size_t(capa)] = prof.celdasCapa(capa);
    // Only the cells holding a piece are visited, in the day's order.
    const std::uint64_t enPaso = PosicionesDelPaso(u);
    std::uint64_t tomadas = prof.tomadasEntre(capas, dia0, n);
    // Counting needs every taken cell; otherwise the cells off the step are dropped here, so a
    // step of 2 leaves 0, 2, 4 and so on.
    if (!contarCeldas)
        tomadas &= enPaso;
    // Clears the lowest bit in each round, so cells 2 and 5 are visited in that order.
    for (; tomadas != 0; tomadas &= tomadas - 1) {
        const int y = std::countr_zero(tomadas);
        const int x = dia0 + y;
        for (int capa = 0; capa < capas; ++capa) {
            if (!celdas[std::size_t(capa)])
                continue;
            const std::int32_t o = celdas[std::size_t(capa)][x];
            if (!EsSesion(o))
                continue;
            const Sesion &otra = Sesiones[std::size_t(o)];
            // Counted before the step filter below, so a piece of four cells adds four whatever
            // the step.
            if (contarCeldas && otra.TIPO != 'G')
                ++m_celdasNoG;
            if (((enPaso >> y) & 1) == 0)
                continue;
            const bool otraBanda = UsarBandas && CapaDeBanda(otra) != bandaPropia;
            // A piece's start is most often on the day its cells are:
            // the remainder is then a subtraction.
            const int posicion =
                otra.Inicio >= dia0 && otra.Inicio < dia0 + n ? otra.Inicio - dia0 : otra.Inicio % n;
            m_piezas[std::size_t(m_num++)] = {x, capa, o, otraBanda, posicion};
        }
    }
}
