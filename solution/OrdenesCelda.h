#pragma once

// Fixing, marking and removing the session of one timetable cell: plain
// functions over the core tables. A cell is named by its owner (a record of
// Profes, Grupos or Aulas), its day and in-day half-hour, and the time frame
// it was picked in. A cell off the owner's week, or without a session,
// changes nothing.

#include "core/Registros.h"
#include "core/Tablas.h"

#include <cstdint>
#include <vector>

// The grid of record indice of tabla (Profes, Grupos or Aulas); nullptr for
// another table or an index past it.
const Ocupacion *OcupacionDe(const std::vector<Entidad> &tabla, int indice);

// The session of the cell: of a teacher or group the grid's layer `marco`;
// of a room the first of its layers whose session lies in frame `marco`.
// -1 when the cell holds none or lies off a used owner's week.
int SesionDeCelda(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco);

// The cell session's ring fixed when it was not, else neither fixed nor
// marked; MarcarSesion the same for marking. Fixed and marked exclude each
// other.
void FijarSesion(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco);
void MarcarSesion(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco);
// Every session of the owner's timetable fixed (or marked) as the cell
// session is, the other state cleared.
void FijarTodo(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco);
void MarcarTodo(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco);
// Every placed session of the timetable fixed as the cell session is.
void FijarHorario(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco);

// Takes the ring of `sesion` (-1: the cell session) out of the timetable,
// keeping its fixed and marked state and forgetting its chosen rooms; the
// teacher quota its placement took is given back. With no session at all
// the free text of the cell is emptied. Answers the start the ring was
// placed at (as ColocarAnillo takes it), -1 when it was not placed.
int QuitarSesion(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco, int sesion);

// The in-day half-hour where the ring of session s starts when its piece s
// is to lie at media: media moved back by the slots that piece lies after
// the ring's start, unless that leaves the day.
int InicioAnilloEnDia(int s, int media);

// The group count of the teacher chosen for piece p in its teacher
// distribution row, when p's teacher is to be chosen ("*") and that teacher
// teaches no placed session of p's class line outside p's ring; nullptr
// otherwise.
std::uint8_t *CupoProfesor(int p);
// One group less for the chosen teacher of piece p (see CupoProfesor); a
// count at 0 stays there.
void LiberarGrupoProf(int p);
