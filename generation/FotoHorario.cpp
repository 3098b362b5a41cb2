/*
 * Saves the pieces and the groups given per row, and later undoes what changed by taking rings out
 * and placing them again through the core. restaurar reads the copy by piece index, so it needs an
 * earlier tomar over the same sessions.
 */
#include "generation/FotoHorario.h"

#include "generation/AjusteExacto.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <algorithm>

namespace {

bool mismaColocacion(const Sesion &p, const Sesion &q)
{
    return p.Inicio == q.Inicio && p.AulaElegida == q.AulaElegida && p.ProfElegido == q.ProfElegido
        && p.Flags == q.Flags;
}

int filasAsigProfs()
{
    return std::clamp(NAsigProfs, 0, std::min(MaxAsigProfs, int(AsigProfs.size())));
}

} // namespace

void FotoHorario::tomar()
{
    m_piezas.assign(Sesiones.begin(), Sesiones.begin() + UltimaSesion + 1);
    m_gruposDados.resize(std::size_t(filasAsigProfs()));
    for (std::size_t f = 0; f < m_gruposDados.size(); ++f)
        std::ranges::copy(AsigProfs[f].GruposDados, m_gruposDados[f].begin());
}

void FotoHorario::restaurar() const
{
    std::vector<std::int32_t> cambiados;
    for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s)) {
        const int primera = PrimeraPiezaAnillo(s);
        bool cambiado = false;
        RecorrerAnillo(primera, [&](int i, const Sesion &p) {
            // The result is overwritten at each piece, so the walk has to end at the first
            // difference; a later equal piece would clear it.
            cambiado = !mismaColocacion(p, m_piezas[std::size_t(i)]);
            return !cambiado;
        });
        if (!cambiado)
            continue;
        cambiados.push_back(primera);
        if (InicioAnillo(Sesiones, primera) >= 0)
            QuitarAnillo(primera);
    }
    // This waits until every changed ring is out: if two rings swapped slots, putting one back
    // early would meet the other still there.
    for (const std::int32_t primera : cambiados) {
        RecorrerAnillo(primera, [&](int i, Sesion &p) {
            p = m_piezas[std::size_t(i)];
            // The copied start is cleared so that the ring counts as unplaced until ColocarAnillo
            // puts it in.
            p.Inicio = -1;
            return true;
        });
        if (const int inicio = InicioAnillo(m_piezas, primera); inicio >= 0)
            ColocarAnillo(primera, inicio);
    }
    for (std::size_t f = 0; f < m_gruposDados.size() && f < std::size_t(filasAsigProfs()); ++f)
        std::ranges::copy(m_gruposDados[f], AsigProfs[f].GruposDados);
}
