#pragma once

// A new number of days or hours for a timetable without sessions: the slot
// patterns, the occupancy grids and the free texts of the core are laid out
// again for the new week.

// Called while NumDias and NumHoras still describe the old week; the caller
// sets them afterwards. Every group, teacher and room keeps its Cuad and its
// first two occupancy layers cell by cell (day and slot of the day), new
// cells '.' and -1; cells past the new week keep what they held. A free text
// takes its new cell, or is dropped when its day or slot is gone. Session
// starts are not moved. Days outside 1..7 or hours outside 1..20 change
// nothing.
void Redimensionar(int dias, int horas);
