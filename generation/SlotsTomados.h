#pragma once

// The starts of a ring that a held cell rules out, for the whole week at
// once: what CeldaTomada answers for each piece at each start, read from
// the grids' bits of held slots instead of cell by cell.

#include "core/Tablas.h"

#include <array>
#include <cstdint>

class GenerationRun;

class SlotsTomados
{
public:
    // From the grids as they stand: a start is taken when CeldaTomada holds
    // there for some real piece of the ring of sesion.
    void calcular(int sesion);
    // For a slot of the week (0 or more): read as unsigned, its word and bit
    // need no correction for a sign.
    bool tomado(int slot) const
    {
        const auto x = unsigned(slot);
        return (m_bits[x / 64] >> (x % 64)) & 1;
    }
    // Whether every start of inicios is taken.
    bool tomados(const Ocupacion::BitsCapa &inicios) const
    {
        for (std::size_t w = 0; w < inicios.size(); ++w)
            if ((inicios[w] & ~m_bits[w]) != 0)
                return false;
        return true;
    }

private:
    Ocupacion::BitsCapa m_bits{};
};

// Whether a piece of the ring of sesion, started with the ring at a slot,
// meets on its day a ring that already gives its subject to its group
// (AnilloConMateria): judging then finds that ring in the way, so the slot is
// not free. The ring's pieces and their groups' grids are read at the first
// slot asked, as the taken starts are; each piece's answer for a day is kept
// with the stamp of its group's grid, and worked out again once that grid
// changed.
class MateriasDadas
{
public:
    explicit MateriasDadas(int sesion) : m_sesion(sesion) {}

    bool dada(const GenerationRun &run, int slot);

private:
    static constexpr int MaxPiezas = 16;
    struct Pieza
    {
        int sesion;
        int desplazamiento; // from the ring's start to the piece's
        const Ocupacion *grupo;
        int capas;
        std::array<std::uint64_t, MaxDias> sellos; // per day, 0 until worked out
        std::uint8_t dadas;                        // bit d: the answer for day d
    };
    static_assert(MaxDias <= 8, "a day's answer is one bit of a byte");

    void leerAnillo();

    int m_sesion;
    // The ring's pieces the rule applies to; -1 before they are read. A
    // ring with more of them than are kept refuses nothing here.
    int m_num = -1;
    std::array<Pieza, MaxPiezas> m_piezas;
};

// At a leaf of the displacement tree only a free slot is of use: a start at
// which the ring needs a held cell, or at which one of its pieces would find
// its subject already given to its group that day, is refused without
// judging when judging would change nothing else, as SesionesAMover does for
// such a start. The taken starts are read once, at the first start asked,
// and kept until the grids are said to have changed; whether judging has
// effects is read again after each judgement, which may clear the ring's
// chosen rooms.
class RechazoHoja
{
public:
    explicit RechazoHoja(int sesion) : m_sesion(sesion), m_materias(sesion) {}

    bool rechaza(const GenerationRun &run, int slot)
    {
        // Nearly every start after the first is asked with both known.
        if (m_sinEfectos == Sin && m_tomadosAlDia)
            return m_tomados.tomado(slot) || m_materias.dada(run, slot);
        return rechazaLeyendo(run, slot);
    }
    // Whether rechaza refuses every start of inicios, each for a held cell.
    bool rechazaTodas(const GenerationRun &run, const Ocupacion::BitsCapa &inicios);
    void juzgada() { m_sinEfectos = Desconocido; }
    void rejillasCambiadas() { m_tomadosAlDia = false; }

private:
    enum Efectos { Desconocido, Con, Sin };

    // rechaza, reading first what is not known.
    bool rechazaLeyendo(const GenerationRun &run, int slot);
    // Reads what is not known; false when judging would have effects.
    bool leerSinEfectos(const GenerationRun &run);

    int m_sesion;
    Efectos m_sinEfectos = Desconocido;
    bool m_tomadosAlDia = false;
    SlotsTomados m_tomados;
    MateriasDadas m_materias;
};
