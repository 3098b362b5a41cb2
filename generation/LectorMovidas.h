#pragma once

// How a figure kept per piece reads placement's notes (Movidas): each piece
// noted since the last read is brought up to date once, however many times
// it was noted, and every piece when the notes no longer reach that far back
// or hold more notes than there are pieces.

#include "core/Colocacion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class LectorMovidas
{
public:
    // The next read brings every piece up to date.
    void olvidar() { m_leidas = SinLeer; }

    // Calls alDia(s) for the pieces 0 <= s < piezas to bring up to date.
    template <typename AlDia>
    void leer(int piezas, AlDia alDia)
    {
        const std::uint64_t escritas = Movidas.escritas();
        if (std::size_t(piezas) != m_vista.size()) {
            m_vista.assign(std::size_t(piezas), 0);
            m_pasada = 0;
        }
        if (++m_pasada == 0) {
            std::fill(m_vista.begin(), m_vista.end(), 0);
            m_pasada = 1;
        }
        const auto unaVez = [&](int s) {
            if (s >= 0 && s < piezas && m_vista[std::size_t(s)] != m_pasada) {
                m_vista[std::size_t(s)] = m_pasada;
                alDia(s);
            }
        };
        const bool todas = m_leidas > escritas || escritas - m_leidas > std::uint64_t(piezas)
                        || !Movidas.desde(m_leidas, unaVez);
        if (todas)
            for (int s = 0; s < piezas; ++s)
                alDia(s);
        m_leidas = escritas;
    }

private:
    static constexpr std::uint64_t SinLeer = ~std::uint64_t(0);
    std::uint64_t m_leidas = SinLeer;
    // The pieces brought up to date in the read numbered m_pasada.
    std::vector<std::uint32_t> m_vista;
    std::uint32_t m_pasada = 0;
};
