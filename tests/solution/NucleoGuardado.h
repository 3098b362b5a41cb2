#pragma once

// What the hand-editing commands may change of the core, kept to be
// compared byte for byte: the sessions in use, the free texts, the teacher
// distribution rows and every cell of every owner's grid.

#include "solution/OrdenesCelda.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include <cstdint>
#include <utility>
#include <vector>

struct NucleoGuardado
{
    std::vector<char> sesiones, textos, repartos;
    std::vector<std::int32_t> celdas;
    bool operator==(const NucleoGuardado &) const = default;

    template <typename T>
    static std::vector<char> bytes(const std::vector<T> &tabla, std::size_t n)
    {
        const auto *p = reinterpret_cast<const char *>(tabla.data());
        return {p, p + n * sizeof(T)};
    }

    static NucleoGuardado ahora()
    {
        NucleoGuardado n{bytes(Sesiones, std::size_t(UltimaSesion + 1)), bytes(TextosLibres, TextosLibres.size()),
                         bytes(AsigProfs, AsigProfs.size()), {}};
        for (const auto &[tabla, cuenta] : {std::pair{&Profes, NProfes}, {&Grupos, NGrupos}, {&Aulas, NAulas}})
            for (int i = 0; i < cuenta; ++i) {
                const Ocupacion &o = *OcupacionDe(*tabla, i);
                for (int capa = 0; capa < o.capas(); ++capa)
                    for (int x = 0; x < SlotsSemana(); ++x)
                        n.celdas.push_back(o.celda(capa, x));
            }
        return n;
    }
};

// The flags of sessions 0 to UltimaSesion.
inline std::vector<int> FlagsSesiones()
{
    std::vector<int> f;
    for (int s = 0; s <= UltimaSesion; ++s)
        f.push_back(Sesiones[std::size_t(s)].Flags);
    return f;
}
