// Places and removes rings on a school of full size and reports calls per
// second: the pair the search repeats for every candidate slot.

#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int NGruposBench = 60;
constexpr int NProfesBench = 120;
constexpr int NAulasBench = 80;

// Sessions of one and two units for every group: a week's worth of classes.
int construirEscuela(std::mt19937 &azar)
{
    // Writes entries 0 to n - 1 in place, so the tables must already be reserved.
    const auto entidades = [](std::vector<Entidad> &tabla, int n) {
        for (int i = 0; i < n; ++i) {
            tabla[std::size_t(i)].ID = i;
            std::memset(tabla[std::size_t(i)].Cuad, '.', sizeof(Entidad::Cuad));
        }
    };
    entidades(Grupos, NGruposBench);
    entidades(Profes, NProfesBench);
    entidades(Aulas, NAulasBench);
    std::memset(Aulas[0].Cuad, '3', sizeof(Entidad::Cuad)); // a hall for three classes
    NGrupos = NGruposBench;
    NProfes = NProfesBench;
    NAulas = NAulasBench;

    int n = 0;
    for (int g = 0; g < NGruposBench; ++g) {
        for (int k = 0; k < 18; ++k) {
            // Every third class has two units: 6 of the 18 in a group, so 6 * 2 + 12 = 24 pieces a
            // group and 60 * 24 = 1440 in all.
            const int unidades = k % 3 == 0 ? 2 : 1;
            const int asig = g * 18 + k;
            Asigs[std::size_t(asig)].ID = asig;
            // Drawn once per class, so that both units of a ring share teacher and room.
            const int prof = int(azar() % NProfesBench);
            const int aula = int(azar() % NAulasBench);
            for (int u = 0; u < unidades; ++u, ++n) {
                Sesion &s = Sesiones[std::size_t(n)];
                s.Asig = s.NomAsg = asig;
                s.Grupo = g;
                s.Prof = prof;
                s.Aula = aula;
                s.Inicio = -1;
                s.Duracion = 2;
                s.Pieza = std::int16_t(u);
                s.Unidades = std::int16_t(unidades);
                // Closes the ring: the first unit links to the last, a later one to the unit
                // before it. Two units at 10 and 11 go from 10 to 11 and back to 10, and a single
                // unit links to itself.
                s.Siguiente = u == 0 ? n + unidades - 1 : n - 1;
            }
        }
    }
    UltimaSesion = n - 1;
    return n;
}

double porSegundo(long llamadas, std::chrono::steady_clock::duration t)
{
    return double(llamadas) / std::chrono::duration<double>(t).count();
}

} // namespace

int main()
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    if (!ReservarTablas()) {
        std::fputs("out of memory\n", stderr);
        return 1;
    }
    // The fixed seed gives the same school and the same draws in each run, so that figures can be
    // compared.
    std::mt19937 azar(7);
    const int piezas = construirEscuela(azar);

    // Half the rings placed, as in the middle of a search.
    for (int i = 0; i < piezas; i += 2)
        ColocarAnillo(i, int(azar() % unsigned(SlotsSemana() / 2)) * 2);

    constexpr long vueltas = 2'000'000;
    long llamadas = 0;
    long colocadas = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (long v = 0; v < vueltas; ++v) {
        const int s = int(azar() % unsigned(piezas));
        const int antes = QuitarAnillo(s);
        // Halving and doubling draws even slots only, from the whole week.
        ColocarAnillo(s, int(azar() % unsigned(SlotsSemana() / 2)) * 2);
        colocadas += Sesiones[std::size_t(s)].Inicio >= 0;
        llamadas += 2;
        // A ring that had a slot is put back there, so that the trial doesn't move it; such a turn
        // counts four calls instead of two.
        if (antes >= 0) {
            QuitarAnillo(s);
            ColocarAnillo(s, antes);
            llamadas += 2;
        }
    }
    // The time covers the whole loop, random draws included, so the rate is somewhat below that of
    // the calls alone.
    const auto t = std::chrono::steady_clock::now() - t0;
    std::printf("%d pieces, %ld calls, %ld of %ld placements at a new slot accepted\n", piezas, llamadas,
                colocadas, vueltas);
    std::printf("%.0f calls per second (ColocarAnillo or QuitarAnillo)\n", porSegundo(llamadas, t));
    LiberarTablas();
    return 0;
}
