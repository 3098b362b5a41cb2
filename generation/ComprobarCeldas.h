#pragma once

// Whether the cells a session or a free text would cover respect the
// prohibited and undesired cells and the conditions of their owners, and
// which teacher, group and room actually hold a session. Read-only.

#include "core/Registros.h"

// Codes of ComprobarCeldaPref and ComprobarCeldaTexto: 1 none, else the
// first problem met.
enum ProblemaCelda : int {
    CeldaCorrecta = 1,
    CeldaProhibidaGrupo = -1,
    CeldaProhibidaProf = -2,
    CeldaProhibidaAula = -3,
    CeldaNoPreferidaGrupo = -4,
    CeldaNoPreferidaProf = -5,
    CeldaNoPreferidaAula = -6,
    CeldaProhibidaAsig = -7,
    CeldaNoPreferidaAsig = -8,
    CondicionGrupo = -10,
    CondicionProf = -11,
    CondicionAula = -12,
    CondicionAsig = -13,
};

// Over the half-hours the piece covers when its ring starts at slot: first
// every prohibited cell, then the conditions, then every undesired cell, of
// its group, teacher, room and class line in that order.
int ComprobarCeldaPref(const Sesion &sesion, int slot);
// The one slot, for a free text of the owners of texto: 1 or -1 .. -6.
int ComprobarCeldaTexto(const TextoLibre &texto, int slot);

// The teacher, group and room that hold a session: the reassigned one,
// else the assigned one, else (teachers and rooms to be chosen) the chosen
// one; -1 when none is set.
int ProfSesion(const Sesion &sesion);
int GrupSesion(const Sesion &sesion);
int AulaSesion(const Sesion &sesion);

// The session just below the sessions of the connection of session i that
// start with it: -1 past the first. i itself for a negative i or one past
// UltimaSesion.
int SesionAnteriorGrupoFlex(int i);
