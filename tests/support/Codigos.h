#pragma once

#include "core/Patrones.h"

#include <algorithm>
#include <string_view>

// A condition field filled from its raw 4-byte codes, zero after them.
struct Pref
{
    char b[TamPref] = {};
};

inline Pref pref(std::string_view codigos)
{
    Pref p;
    std::copy_n(codigos.begin(), std::min(codigos.size(), sizeof p.b - 1), p.b);
    return p;
}
