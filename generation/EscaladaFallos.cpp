#include "generation/EscaladaFallos.h"

#include "core/MezclaBits.h"
#include "core/Tablas.h"

namespace {

std::uint64_t par(std::int32_t a, std::int32_t b)
{
    return std::uint64_t(std::uint32_t(a)) | std::uint64_t(std::uint32_t(b)) << 32;
}

} // namespace

std::uint64_t FirmaHorario()
{
    // Two words a placed piece, each mixed into the running value: a
    // failure in a walk of many restarts reads the whole table twice.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int s = 0; s <= UltimaSesion && s < int(Sesiones.size()); ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (!PiezaReal(p) || p.Inicio < 0)
            continue;
        h = MezclarBits(h ^ par(s, p.Inicio));
        h = MezclarBits(h ^ par(p.ProfElegido, p.AulaElegida));
    }
    return h;
}

void EscaladaFallos::fallo(int anillo)
{
    const std::uint64_t firma = FirmaHorario();
    if (anillo == m_anillo && firma == m_firma) {
        ++m_fallos;
        return;
    }
    m_anillo = anillo;
    m_firma = firma;
    m_fallos = 1;
}

EscaladaFallos::Intento EscaladaFallos::intento(int anillo, int potencia) const
{
    // The first restart tries the same strength once more, with other
    // random draws; each failure after it goes one level deeper.
    if (anillo != m_anillo || m_fallos < 2 || FirmaHorario() != m_firma)
        return {potencia, false};
    // Once the run has needed the repair, the deeper strengths are skipped:
    // after a repair the walk most often fails only where the highest
    // strength fails too, and spends its whole bound finding that out. A
    // ring the repair left out from this very timetable is given the
    // highest strength before the repair again: some rings the repair
    // cannot move at all, and would be handed back to it for ever.
    if (m_reparada)
        return {PotenciaMaxima, m_fallos % 2 == 0};
    const int deseada = potencia + m_fallos - 1;
    if (deseada > PotenciaMaxima)
        return {PotenciaMaxima, true};
    return {deseada, false, m_fallos == 2};
}
