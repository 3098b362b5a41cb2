/*
 * Collects the candidate rooms for a piece whose room is undetermined, then strikes out those it
 * cannot use at the given time. The room already chosen for the class line goes first and the
 * matching rooms follow; each candidate is then checked against the other pieces of the ring and
 * against the room's occupancy layers. Struck entries stay in place as -1, so callers must skip
 * them within the returned count. The global tables are read and not changed; lista is the one
 * output.
 */
#include "generation/AulasDisponibles.h"

#include "generation/GenerationRun.h"

#include "core/Medidas.h"
#include "core/Tablas.h"

#include <algorithm>
#include <functional>

namespace {

bool profEnUso(std::int32_t t)
{
    return IndiceValido(t) && t < NProfes && std::size_t(t) < Profes.size() && Profes[std::size_t(t)].ID != Ninguno;
}

// The teacher that decides whether two pieces may share a room.
std::int32_t profDeSala(const Sesion &p)
{
    // The teacher set in Prof wins over the one in ProfElegido, and a row of Profes not in use
    // counts as no teacher.
    if (profEnUso(p.Prof))
        return p.Prof;
    if (profEnUso(p.ProfElegido))
        return p.ProfElegido;
    return Ninguno;
}

// Calls visita for every other piece of the ring, each once.
template <typename Visita>
void otrasPiezas(const Sesion &sesion, Visita visita)
{
    const Sesion *base = Sesiones.data();
    // The piece may be a copy outside the table, and std::less orders unrelated pointers where a
    // plain < need not. A copy has no index, so its walk ends on returning to its first link; the
    // step limit ends a chain that reaches neither point.
    const bool enTabla = !std::less<const Sesion *>()(&sesion, base)
                      && std::less<const Sesion *>()(&sesion, base + Sesiones.size());
    const std::int32_t propia = enTabla ? std::int32_t(&sesion - base) : -1;
    std::int32_t k = sesion.Siguiente;
    for (int paso = 0; paso < MaxSesiones && k >= 0 && k < int(Sesiones.size()) && k != propia; ++paso) {
        visita(Sesiones[std::size_t(k)]);
        k = Sesiones[std::size_t(k)].Siguiente;
        if (k == sesion.Siguiente)
            break;
    }
}

// The layer may differ from cell to cell: with two usable layers, cell 10 free in layer 1 and cell
// 11 free in layer 0 is enough. A negative aula becomes a huge index and is refused.
bool hayCapaLibre(std::int32_t aula, int anclaje, int duracion, int medias)
{
    if (std::size_t(aula) >= Aulas.size() || std::size_t(aula) >= OcupacionAulas.size())
        return false;
    const Ocupacion &ocupacion = OcupacionAulas[std::size_t(aula)];
    // Layers beyond the room's capacity for this time do not count, even when they are empty.
    const int usos = std::min(CapacidadAula(Aulas[std::size_t(aula)].Cuad, anclaje, duracion), ocupacion.capas());
    if (usos <= 0)
        return false;
    for (int m = 0; m < medias; ++m) {
        const int x = anclaje + m;
        if (x < 0 || x >= MaxSlots)
            return false;
        bool libre = false;
        for (int capa = 0; capa < usos && !libre; ++capa)
            libre = ocupacion.celda(capa, x) == -1;
        if (!libre)
            return false;
    }
    return true;
}

} // namespace

int AulasDisponibles(const GenerationRun &run, const Sesion &sesion, int anclaje, int medias,
                     std::span<std::int32_t, MaxAulasDisponibles> lista)
{
    // Only the entries handed back are written: the list is long and asked
    // for on every slot a room-to-choose piece is judged at.
    if (sesion.Aula != Indeterminado)
        return 0;

    int n = 0;
    for (const std::int32_t s : run.cache.sesionesAsig(sesion.Asig)) {
        const Sesion &otra = Sesiones[std::size_t(s)];
        if (otra.Inicio >= 0 && IndiceValido(otra.AulaElegida)) {
            lista[std::size_t(n++)] = otra.AulaElegida;
            break;
        }
    }
    // The loop above adds one entry at most, so n is 0 or 1 here.
    const bool yaElegida = n == 1;
    for (const std::int32_t aula : run.cache.aulasAsig(sesion.Asig)) {
        if (n == MaxAulasDisponibles)
            break;
        lista[std::size_t(n++)] = aula;
    }

    // Keeps the chosen room from being offered twice: room 7 chosen and matches 3, 7, 9 give 7, 3,
    // -1, 9, with n still 4.
    if (yaElegida)
        if (const auto copia = std::find(lista.begin() + 1, lista.begin() + n, lista[0]); copia != lista.begin() + n)
            *copia = -1;

    const std::int32_t prof = profDeSala(sesion);
    for (int i = 0; i < n; ++i) {
        std::int32_t &aula = lista[std::size_t(i)];
        if (!IndiceValido(aula))
            continue;
        // Pieces of one column share a room only under one teacher; a room
        // another piece of the ring has fixed is not free either.
        bool ocupada = false;
        otrasPiezas(sesion, [&](const Sesion &q) {
            if ((q.AulaElegida == aula || q.AulaReasignada == aula) && q.Columna == sesion.Columna) {
                const std::int32_t suyo = profDeSala(q);
                // Two pieces that both lack a teacher clash as well, since Ninguno on both sides
                // is no shared teacher.
                if (suyo != prof || suyo == Ninguno)
                    ocupada = true;
            }
            if (IndiceValido(q.Aula) && q.Aula == aula)
                ocupada = true;
        });
        // The ring is checked first. Duracion affects just the capacity, while medias sets how
        // many cells must be free.
        if (ocupada || !hayCapaLibre(aula, anclaje, sesion.Duracion, medias))
            aula = -1;
    }
    return n;
}
