#pragma once

// The rooms a piece whose room is still to be chosen could take at a time.

#include "core/Registros.h"

#include <cstdint>
#include <span>

class GenerationRun;

inline constexpr int MaxAulasDisponibles = 400;

// Fills lista with room indexes, -1 where none: first the room a placed
// piece of the same class line already took, then every room the class
// line's room texts match; those the ring or the room's free layers rule
// out at [anclaje, anclaje + medias) become -1 in place. Answers how many
// entries were listed before that; 0, with the list empty, when the piece's
// room is not to be chosen.
int AulasDisponibles(const GenerationRun &run, const Sesion &sesion, int anclaje, int medias,
                     std::span<std::int32_t, MaxAulasDisponibles> lista);
