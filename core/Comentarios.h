#pragma once

// The comments of groups, teachers and rooms. They pass to and from the
// windows and the printing through one shared text.

#include "core/Registros.h"

#include <vector>

inline constexpr int TamComentarioEnt = int(sizeof(ComentarioEnt::Texto));

// Always zero-terminated after LeerComentario.
extern char ComentarioIntercambio[TamComentarioEnt];

// tabla is Grupos, Profes or Aulas. Leaves the entity's comment in
// ComentarioIntercambio, or an empty text and false when it has none. A
// comment stored twice is kept once: the later copies are freed.
bool LeerComentario(const std::vector<Entidad> &tabla, int indice);
// Stores ComentarioIntercambio as the entity's comment, in its own record
// or else the first free one. An empty text stores nothing, so the old
// comment stays.
void GuardarComentario(const std::vector<Entidad> &tabla, int indice);
