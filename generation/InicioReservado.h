#pragma once

// Starts that would leave a fully booked teacher short of cells.
//
// A teacher whose pieces need every cell he may teach in can lose none of
// them to another class line: a ring that would hold, in every group the
// teacher teaches, one of those cells leaves one of his pieces with no
// place at all. Such starts are closed to that ring; the search offers them
// last and places the rings that have them before the others, so that a
// large connection block does not settle on a teacher's last free hours.

#include "core/Estructura.h"

#include <bitset>
#include <cstdint>
#include <vector>

class CacheGeneracion;

class InicioReservado
{
public:
    // Worked out again from the sessions in hand and the teachers' grids.
    void calcular(const CacheGeneracion &cache);
    // Whether the ring of pieza may not start at posicion.
    bool cerrado(int pieza, int posicion) const
    {
        const std::int32_t i = entrada(pieza);
        return i >= 0 && posicion >= 0 && posicion < MaxSlots && m_cerrados[std::size_t(i)].test(std::size_t(posicion));
    }
    // Whether the ring of pieza has a start closed.
    bool tiene(int pieza) const { return entrada(pieza) >= 0; }

private:
    std::int32_t entrada(int pieza) const
    {
        return pieza >= 0 && std::size_t(pieza) < m_cerradosDe.size() ? m_cerradosDe[std::size_t(pieza)] : -1;
    }
    std::vector<std::int32_t> m_cerradosDe; // per piece, its ring's entry in m_cerrados, -1 none
    std::vector<std::bitset<MaxSlots>> m_cerrados;
};
