#pragma once

// The combinations the advanced search finds for one ring (records 0..199
// of Combinaciones), the working record 200, and the statistics of the
// timetable in hand (record 201) with which they are scored.

class GenerationRun;
struct NodoDesplazamiento;

inline constexpr int RegistroTrabajo = 200;
inline constexpr int RegistroEstadisticas = 201;

// 1: record 200 only; otherwise records 0..200. NumCombinaciones becomes 0
// either way.
void LimpiarCombinaciones(GenerationRun &run, int cual);
// The teachers' gaps in hours, as the statistics count them.
int HuecosProfesores(GenerationRun &run);
// The statistics of the timetable in hand, into record 201.
void EvaluarSolucion(GenerationRun &run);
// Appends the moves of nodo and its subtree to record 200, an entry before
// its own subtree. False when they do not fit in its 200 moves.
bool ReunirMovimientos(const NodoDesplazamiento *nodo);
// Records the tree of raiz, as it now lies on the timetable, as the next
// found combination with its statistics, unless an earlier one starts with
// the same moves or it has more moves than a record holds.
void GuardarCombinacion(GenerationRun &run, const NodoDesplazamiento *raiz);
// The lowest Total among the found combinations; infinity with none.
float MejorTotal(const GenerationRun &run);
// The found combinations sorted by Total, lowest first, by the shell sort
// (which keeps no order among equal totals).
void OrdenarCombinaciones(GenerationRun &run);
