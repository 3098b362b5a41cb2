#pragma once

// The starts of a ring that a held cell rules out, for the whole week at
// once: what CeldaTomada answers for each piece at each start, read from
// the grids' bits of held slots instead of cell by cell.

#include "core/Tablas.h"

class GenerationRun;

class SlotsTomados
{
public:
    // From the grids as they stand: a start is taken when CeldaTomada holds
    // there for some real piece of the ring of sesion.
    void calcular(int sesion);
    bool tomado(int slot) const
    {
        return (m_bits[std::size_t(slot / 64)] >> (slot % 64)) & 1;
    }

private:
    Ocupacion::BitsCapa m_bits{};
};

// At a leaf of the displacement tree only a free slot is of use: a start at
// which the ring needs a held cell is refused without judging when judging
// would change nothing else, as SesionesAMover does for such a start. The
// taken starts are read once, at the first start asked, and kept until the
// grids are said to have changed; whether judging has effects is read again
// after each judgement, which may clear the ring's chosen rooms.
class RechazoHoja
{
public:
    explicit RechazoHoja(int sesion) : m_sesion(sesion) {}

    bool rechaza(const GenerationRun &run, int slot)
    {
        // Nearly every start after the first is asked with both known.
        if (m_sinEfectos == Sin && m_tomadosAlDia)
            return m_tomados.tomado(slot);
        return rechazaLeyendo(run, slot);
    }
    void juzgada() { m_sinEfectos = Desconocido; }
    void rejillasCambiadas() { m_tomadosAlDia = false; }

private:
    enum Efectos { Desconocido, Con, Sin };

    // rechaza, reading first what is not known.
    bool rechazaLeyendo(const GenerationRun &run, int slot);

    int m_sesion;
    Efectos m_sinEfectos = Desconocido;
    bool m_tomadosAlDia = false;
    SlotsTomados m_tomados;
};
