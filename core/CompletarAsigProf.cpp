/*
 * Scans the subjects once, matching those marked '*' against the distribution rows by NomAsg,
 * level and course, and claims the first free row when none matches; NAsigProfs is then recomputed
 * from the table, even if nothing was added.
 */
#include "core/CompletarAsigProf.h"

#include "core/Duraciones.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include <algorithm>
#include <cstring>

namespace {

template <std::size_t N, std::size_t M>
void copiarTexto(char (&destino)[N], const char (&origen)[M])
{
    const std::string_view texto = TextoCampo(origen);
    // Zeroing all N bytes and copying at most N - 1 keeps the field terminated, cutting longer
    // text.
    std::memset(destino, 0, N);
    std::memcpy(destino, texto.data(), std::min(texto.size(), N - 1));
}

bool enUso(const AsigProf &r)
{
    return r.ID < Ninguno;
}

} // namespace

int CompletarAsigProf()
{
    int nuevas = 0;
    const int limite = std::min(MaxAsigProfs, int(AsigProfs.size()));
    for (int i = 0; i < std::min(NAsigs, int(Asigs.size())); ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        const Entidad *g = EntidadValida(Grupos, a.Grupo);
        if (a.ID == Ninguno || a.PROF[0] != '*' || !g)
            continue;
        const std::string_view nivel = TextoCampo(g->DatosGrupo.NIVEL);
        const std::string_view curso = TextoCampo(g->DatosGrupo.CURSO);
        const auto tiene = [&](const AsigProf &r) {
            return enUso(r) && r.NomAsg == a.NomAsg && TextoCampo(r.NIVEL) == nivel && TextoCampo(r.CURSO) == curso;
        };
        const auto fin = AsigProfs.begin() + limite;
        // Rows added earlier in this loop count too, so groups sharing level and course get one
        // row per NomAsg.
        if (std::any_of(AsigProfs.begin(), fin, tiene))
            continue;
        const auto libre = std::find_if(AsigProfs.begin(), fin, [](const AsigProf &r) { return r.ID == Ninguno; });
        if (libre == fin)
            break;
        AsigProf &r = *libre;
        r.ID = std::int32_t(libre - AsigProfs.begin());
        r.NomAsg = a.NomAsg;
        copiarTexto(r.ASIG, a.ASIG);
        copiarTexto(r.NIVEL, g->DatosGrupo.NIVEL);
        copiarTexto(r.CURSO, g->DatosGrupo.CURSO);
        ++nuevas;
    }
    // NAsigProfs is one past the last used row, not a tally: rows 0, 1 and 4 in use give 5, none
    // gives 0.
    const auto ultima = std::find_if(AsigProfs.rbegin() + (int(AsigProfs.size()) - limite), AsigProfs.rend(), enUso);
    NAsigProfs = int(AsigProfs.rend() - ultima);
    return nuevas;
}
