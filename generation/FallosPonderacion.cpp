/*
 * Keeps a running count of the pieces that fail CumplePonderacion, judging again just those whose
 * result may have changed. preparar sorts the pieces by the grid of their group. total then
 * compares each grid's stamp with the one it saw last, goes through the pieces noted as moved, and
 * hands both kinds to actualizar. A piece's flag, its grid's count and m_total must change
 * together, since total returns m_total without adding anything up.
 */
#include "generation/FallosPonderacion.h"

#include "generation/GenerationRun.h"
#include "generation/PruebasColocacion.h"

#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include <algorithm>

namespace {

int piezasEnTabla()
{
    return std::clamp(UltimaSesion + 1, 0, int(Sesiones.size()));
}

} // namespace

void FallosPonderacion::preparar()
{
    const int n = piezasEnTabla();
    m_fallos.assign(std::size_t(n), 0);
    m_rejillas.clear();
    m_rejillaDe.assign(std::size_t(n), -1);
    m_total = 0;
    m_nivel = -1;
    m_notas.olvidar();
    std::vector<std::int32_t> porGrupo(OcupacionGrupos.size(), -1);
    for (int s = 0; s < n; ++s) {
        // The test reads the grid of the piece's own group, never a
        // reassigned one.
        const std::int32_t g = Sesiones[std::size_t(s)].Grupo;
        if (!IndiceValido(g) || std::size_t(g) >= porGrupo.size())
            continue;
        std::int32_t &r = porGrupo[std::size_t(g)];
        // Grids are numbered in the order their groups are first met: pieces 0, 1 and 2 of groups
        // 5, 2 and 5 give grid 0 with pieces 0 and 2, and grid 1 with piece 1.
        if (r < 0) {
            r = std::int32_t(m_rejillas.size());
            m_rejillas.push_back({.grupo = g});
        }
        m_rejillas[std::size_t(r)].piezas.push_back(s);
        m_rejillaDe[std::size_t(s)] = r;
    }
}

void FallosPonderacion::actualizar(const GenerationRun &run, int s)
{
    const Sesion &p = Sesiones[std::size_t(s)];
    // The test takes the ring's start and adds the piece's column.
    const std::uint8_t falla =
        p.Inicio >= 0
        && CumplePonderacion(run, p, p.Inicio - (p.Desplazamiento + p.Pieza) * PasoSlots(), m_nivel) == 0;
    // The change is -1, 0 or 1: a piece that failed and now passes takes 1 off both counts. An
    // unplaced piece counts as passing.
    const int cambio = int(falla) - int(m_fallos[std::size_t(s)]);
    m_total += cambio;
    m_fallos[std::size_t(s)] = falla;
    if (const std::int32_t r = m_rejillaDe[std::size_t(s)]; r >= 0)
        m_rejillas[std::size_t(r)].fallan += cambio;
}

int FallosPonderacion::total(const GenerationRun &run)
{
    const int n = piezasEnTabla();
    if (std::size_t(n) != m_fallos.size())
        preparar();
    if (m_nivel != run.ajustes.PonderacionMinima || m_regla != run.ajustes.AsigPonderacionAlta) {
        m_nivel = run.ajustes.PonderacionMinima;
        m_regla = run.ajustes.AsigPonderacionAlta;
        m_notas.olvidar();
    }
    // Where every piece of the group passes whatever its grid holds, only a
    // piece still counted as failing is judged again.
    const auto juzgar = [&](int s, const Rejilla &r) {
        if (!r.sinPrueba || m_fallos[std::size_t(s)] != 0)
            actualizar(run, s);
    };
    for (Rejilla &r : m_rejillas) {
        r.sinPrueba = PonderacionSinPrueba(r.grupo, m_nivel);
        const std::uint64_t sello =
            std::size_t(r.grupo) < OcupacionGrupos.size() ? OcupacionGrupos[std::size_t(r.grupo)].sello() : 0;
        if (sello == r.sello)
            continue;
        // The stamp is kept even when the group is skipped below, so the same grid contents are
        // not looked at again on the next call.
        r.sello = sello;
        // None of such a group's pieces would be judged.
        if (r.sinPrueba && r.fallan == 0)
            continue;
        for (const std::int32_t s : r.piezas)
            juzgar(s, r);
    }
    // A piece already judged through its grid may come up again here. That does no harm, because
    // actualizar applies only the difference, which is then 0.
    m_notas.leer(n, [&](int s) {
        if (const std::int32_t r = m_rejillaDe[std::size_t(s)]; r >= 0)
            juzgar(s, m_rejillas[std::size_t(r)]);
        else
            actualizar(run, s);
    });
    return m_total;
}
