/*
 * Gives an entity's gaps as the sum of kept day figures. contar compares the first layer's taken
 * bits with those of the last count, turns each difference into a day and measures just those days
 * again. A negative index or a grid without layers goes straight to ContarHuecos, and nothing is
 * kept.
 */
#include "generation/HuecosPorDia.h"

#include <algorithm>
#include <bit>

Huecos HuecosPorDia::contar(int i, const Entidad &entidad, const Ocupacion &ocupacion)
{
    if (i < 0 || ocupacion.capas() == 0)
        return ContarHuecos(entidad, ocupacion);
    if (std::size_t(i) >= m_semanas.size())
        m_semanas.resize(std::size_t(i) + 1);
    Semana &semana = m_semanas[std::size_t(i)];
    const Ocupacion::BitsCapa &clases = ocupacion.tomadas(0);
    const int dias = std::min(NumDias, MaxDias);
    const int n = 2 * NumHoras;

    // The days to count: all of them the first time, then those holding a
    // cell whose bit changed.
    std::uint32_t cambiados = semana.contada ? 0 : (std::uint32_t(1) << dias) - 1;
    for (std::size_t w = 0; w < clases.size() && semana.contada; ++w)
        for (std::uint64_t distintas = clases[w] ^ semana.clases[w]; distintas != 0; distintas &= distintas - 1) {
            // Cells run day after day, n to a day. With 12 hours n is 24, so bit 6 of word 1 is
            // cell 70, which falls in day 2.
            const int dia = (int(w) * 64 + std::countr_zero(distintas)) / n;
            if (dia < dias)
                cambiados |= std::uint32_t(1) << dia;
        }
    semana.contada = true;
    semana.clases = clases;
    if (cambiados == 0)
        return semana.total;

    // The marks are worked out only once a day is to be counted.
    if (!m_medidor)
        m_medidor.emplace();
    char conCondiciones[TamCuad];
    const char *marcas = MedidorHuecos::marcas(entidad, conCondiciones);
    for (; cambiados != 0; cambiados &= cambiados - 1) {
        const int d = std::countr_zero(cambiados);
        semana.dias[std::size_t(d)] = m_medidor->dia(marcas, MedidorHuecos::tomadasDia(ocupacion, d), d);
    }
    // The total is added up afresh, so days not recounted enter with their kept figures.
    semana.total = {};
    for (int d = 0; d < dias; ++d)
        semana.total += semana.dias[std::size_t(d)];
    return semana.total;
}
