#pragma once

// The cells of a layer never written, as a grid's first layer is read when
// it holds nothing: every one free.

#include "core/Estructura.h"

#include <array>
#include <cstdint>

inline const std::int32_t *celdasLibres()
{
    static const std::array<std::int32_t, MaxSlots> libres = [] {
        std::array<std::int32_t, MaxSlots> celdas;
        celdas.fill(-1);
        return celdas;
    }();
    return libres.data();
}
