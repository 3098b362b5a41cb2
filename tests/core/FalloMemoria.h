#pragma once

// Allocation failures on demand for the core tests: while fallarTras is
// k >= 0, k more allocations succeed and the next one throws. The global
// operator new is replaced for the whole test program; idle, it only counts.

#include <atomic>

extern std::atomic<long> fallarTras;
extern std::atomic<long> asignaciones;
