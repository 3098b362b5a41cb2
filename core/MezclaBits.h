#pragma once

// The finaliser of splitmix64: a 64-bit mix with every input bit reaching
// every output bit, for fingerprints built from many small values.

#include <cstdint>

inline std::uint64_t MezclarBits(std::uint64_t x)
{
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
