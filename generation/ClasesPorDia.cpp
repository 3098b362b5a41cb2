/*
 * Keeps what each teacher's days hold and works a day out again only when its first-layer cells
 * differ from the copy taken at an earlier call.
 */
#include "generation/ClasesPorDia.h"

#include "generation/CapaLibre.h"

#include <algorithm>

const ClasesSemana &ClasesPorDia::semana(int t, const Ocupacion &ocupacion)
{
    if (std::size_t(t) >= m_semanas.size())
        m_semanas.resize(std::size_t(t) + 1);
    Semana &semana = m_semanas[std::size_t(t)];
    const std::int32_t *celdas = ocupacion.capas() == 0 ? nullptr : ocupacion.celdasCapa(0);
    if (!celdas)
        celdas = celdasLibres();
    const int n = 2 * NumHoras;
    for (int d = 0; d < std::min(NumDias, MaxDias); ++d) {
        const std::int32_t *dia = celdas + d * n;
        std::int32_t *guardado = semana.celdas.data() + d * n;
        // Until a first full pass the copy means nothing, so contada forces every day to be worked
        // out even if the cells happen to match.
        if (semana.contada && std::equal(dia, dia + n, guardado))
            continue;
        std::copy(dia, dia + n, guardado);
        semana.dias[std::size_t(d)] = ClasesDelDia(ocupacion, d);
    }
    semana.contada = true;
    return semana.dias;
}
