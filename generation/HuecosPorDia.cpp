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
    std::array<bool, MaxDias> cambiados{};
    cambiados.fill(!semana.contada);
    for (std::size_t w = 0; w < clases.size() && semana.contada; ++w)
        for (std::uint64_t distintas = clases[w] ^ semana.clases[w]; distintas != 0; distintas &= distintas - 1) {
            const int dia = (int(w) * 64 + std::countr_zero(distintas)) / n;
            if (dia < dias)
                cambiados[std::size_t(dia)] = true;
        }
    semana.contada = true;
    semana.clases = clases;

    // The marks are worked out only once a day is to be counted.
    char conCondiciones[TamCuad];
    const char *marcas = nullptr;
    Huecos total;
    for (int d = 0; d < dias; ++d) {
        Huecos &dia = semana.dias[std::size_t(d)];
        if (cambiados[std::size_t(d)]) {
            if (!m_medidor)
                m_medidor.emplace();
            if (!marcas)
                marcas = MedidorHuecos::marcas(entidad, conCondiciones);
            dia = m_medidor->dia(marcas, MedidorHuecos::tomadasDia(ocupacion, d), d);
        }
        total += dia;
    }
    return total;
}
