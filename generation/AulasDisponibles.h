#pragma once

// The rooms a piece whose room is still to be chosen could take at a time.

#include "core/Registros.h"

#include <cstdint>
#include <span>

class GenerationRun;

inline constexpr int MaxAulasDisponibles = 400;

// Lists room indexes at the start of lista: first the room a placed piece
// of the same class line already took, then every room the class line's
// room texts match; those the ring or the room's free layers rule out at
// [anclaje, anclaje + medias) become -1 in place. Answers how many entries
// were listed; 0 when the piece's room is not to be chosen. The entries
// past that count are left as they were.
int AulasDisponibles(const GenerationRun &run, const Sesion &sesion, int anclaje, int medias,
                     std::span<std::int32_t, MaxAulasDisponibles> lista);
