#include "core/Redimensionar.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>

namespace {

// Each cell of the new week takes the old cell of the same day and slot,
// read from a copy taken first: writing in place would read cells already
// rewritten when the week grows.
template <class Celda, class Leer, class Escribir>
void reubicar(int dias, int horas, Celda nueva, Leer leer, Escribir escribir)
{
    std::array<Celda, MaxSlots> antes;
    for (int i = 0; i < MaxSlots; ++i)
        antes[std::size_t(i)] = leer(i);
    const int slotsAntes = 2 * NumHoras;
    const int slotsDespues = 2 * horas;
    for (int d = 0; d < dias; ++d)
        for (int s = 0; s < slotsDespues; ++s)
            escribir(d * slotsDespues + s,
                     d < NumDias && s < slotsAntes ? antes[std::size_t(d * slotsAntes + s)] : nueva);
}

void reubicarEntidades(std::vector<Entidad> &tabla, std::vector<Ocupacion> &ocupacion, int cuantas, int dias,
                       int horas)
{
    for (int i = 0; i < std::min(cuantas, int(tabla.size())); ++i) {
        char *cuad = tabla[std::size_t(i)].Cuad;
        reubicar<char>(dias, horas, '.', [cuad](int c) { return cuad[c]; }, [cuad](int c, char v) { cuad[c] = v; });
        if (std::size_t(i) >= ocupacion.size())
            continue;
        // The two time frames of teachers and groups, the first two uses of a room.
        Ocupacion &grid = ocupacion[std::size_t(i)];
        for (int capa = 0; capa < std::min(2, grid.capas()); ++capa)
            reubicar<std::int32_t>(dias, horas, -1, [&](int c) { return grid.celda(capa, c); },
                                   [&](int c, std::int32_t v) { grid.poner(capa, c, v); });
    }
}

} // namespace

void Redimensionar(int dias, int horas)
{
    if (dias < 1 || dias > MaxDias || horas < 1 || horas > MaxHoras)
        return;
    reubicarEntidades(Grupos, OcupacionGrupos, NGrupos, dias, horas);
    reubicarEntidades(Profes, OcupacionProfes, NProfes, dias, horas);
    reubicarEntidades(Aulas, OcupacionAulas, NAulas, dias, horas);

    const int slotsAntes = 2 * NumHoras;
    for (TextoLibre &t : TextosLibres) {
        if (t.Slot < 0)
            continue;
        const int dia = t.Slot / slotsAntes;
        const int s = t.Slot % slotsAntes;
        if (s >= 2 * horas || dia >= dias)
            t = TextoLibreVacio();
        else
            t.Slot = std::int16_t(dia * 2 * horas + s);
    }
}
