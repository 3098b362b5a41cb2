#pragma once

// The pieces of one day of a teacher's grid, as the judging of a candidate
// slot reads them.

#include "core/Estructura.h"

#include <array>
#include <cstdint>
#include <span>

class Ocupacion;

// The positions 0, u, 2u ... of a day, as bits.
inline std::uint64_t PosicionesDelPaso(int u)
{
    if (u == 1)
        return ~std::uint64_t(0);
    if (u == 2)
        return 0x5555555555555555;
    std::uint64_t posiciones = 0;
    for (int y = 0; y < 64; y += u)
        posiciones |= std::uint64_t(1) << y;
    return posiciones;
}

// The teacher's pieces of one day at the cells a whole number of steps into
// it, in the order a scan of the day meets them (by cell, then layer), and
// when asked for the teacher's daily maximum the day's cells of pieces not
// of type G. The candidates judged one after another are mostly of one ring
// on one day with nothing moved in between: the day read last is kept, and
// read again only when its grid changed, a piece was placed or removed
// anywhere, or another day or reading is asked for.
class PiezasDelDia
{
public:
    struct Pieza
    {
        int celda;
        int capa;
        std::int32_t sesion;
        // Another time frame than the piece judged: overlap is asked by hours.
        bool porHoras;
        // Else its start's position within a day.
        int posicion;
    };

    // The day of dia0 (n cells, step u) of the grid's first capas layers,
    // for a piece of time frame bandaPropia.
    void leer(const Ocupacion &prof, int capas, int dia0, int n, int u, int bandaPropia, bool contarCeldas);
    std::span<const Pieza> piezas() const { return {m_piezas.data(), std::size_t(m_num)}; }
    int celdasNoG() const { return m_celdasNoG; }

private:
    // What the day read depends on besides the pieces' records: the grid's
    // state, the pieces' starts (every placement and removal is noted) and
    // the reading asked for.
    struct Lectura
    {
        std::uint64_t sello = 0;
        std::uint64_t movidas = 0;
        int capas = -1;
        int dia0 = -1;
        int n = 0;
        int u = 0;
        int bandaPropia = 0;
        bool usarBandas = false;
        bool contarCeldas = false;
        bool operator==(const Lectura &) const = default;
    };

    std::array<Pieza, 2 * MaxHoras * NumMarcos> m_piezas;
    int m_num = 0;
    int m_celdasNoG = 0;
    Lectura m_leida;
};
