#pragma once

// The recursive displacement at the heart of the search: a ring goes to the
// first candidate slot where the rings in its way can themselves be placed
// again elsewhere, one level deeper. The moves of one attempt form a tree
// of nodes, ten entries each.

#include "generation/Conflictos.h"
#include "generation/NodoDesplazamiento.h"

#include "core/Registros.h"

#include <array>
#include <cstdint>
#include <span>

class GenerationRun;

// The candidate starts of the ring of sesion, in the order the search tries
// them: day by day from DiaInicial, every other day first, and within a day
// the cells of the ring's candidate grid (CacheGeneracion) by code ('o',
// then '.' from a random position round, 'a', 'd' from the day's end, 'p',
// 'x'), where every real piece of the ring ends within the day: how many,
// written from the start of lista, whose other elements are -1. lista has
// NumDias x 2 x NumHoras elements.
int CeldasCandidatas(GenerationRun &run, int sesion, std::span<std::int32_t> lista);
// The day the candidate scan starts on: from a random day on, the first
// on which the teacher has a free cell (the drawn day when none has).
int DiaInicial(GenerationRun &run, int sesion);

// Tries to place every ring of nodo, displacing what stands in the way down
// to `profundidad` more levels: 1 when all ended placed. A failure leaves
// the entries before it placed for the caller to undo.
int Desplazar(GenerationRun &run, NodoDesplazamiento *nodo, int profundidad, int nivelPonderacion,
              int nivelAlternancia, int nivelContiguidad, int nivelPreferencias);

// Whether the ring of sesion is among the rings of the attempt's tree.
bool EnArbol(const GenerationRun &run, int sesion);

void QuitarColocados(GenerationRun &run, NodoDesplazamiento *nodo);
void ReponerDesplazados(GenerationRun &run, NodoDesplazamiento *nodo);
void DeshacerNodo(GenerationRun &run, NodoDesplazamiento *nodo);

// The search's mark (FlagMovida) on the real pieces of a ring; the other
// flags stay as they are.
void MarcarAnillo(GenerationRun &run, int sesion);
void DesmarcarAnillo(int sesion);
