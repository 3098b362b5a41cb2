#pragma once

// Exchanging: the sessions of two day-and-hour cells (or two whole days,
// or two hours across the week) that pass a teacher, group and room
// filter swapped; or the teachers of two class lines swapped with their
// sessions. Every move is checked; a refusal or an impossible move leaves
// the timetable as it was.

// What the exchange dialog asks for. Texts are zero-terminated
// Windows-1252 abbreviations.
struct PeticionIntercambio
{
    // From 0; -1 for the whole band (every day, or the whole day).
    int Dia1 = -1, Hora1 = -1, Dia2 = -1, Hora2 = -1;
    // '*' patterns allowed; an empty filter lets nothing through.
    char FiltroProf[11] = "*", FiltroGrup[11] = "*", FiltroAula[11] = "*";
    // The first and the second class line of a teacher exchange.
    char Asig1[11] = {}, Grup1[11] = {}, Prof1[11] = {};
    char Asig2[11] = {}, Grup2[11] = {}, Prof2[11] = {};
};

// The day-and-hour exchange, after the program's run was prepared for hand
// moves. Returns the preview's answer: 0 made without it, 2 refused or
// impossible (nothing changed), 6 made with the displaced rings to place
// by generation; 0 too when there was nothing to exchange.
int IntercambiarHoras(const PeticionIntercambio &peticion);

// The teacher exchange of the two class lines, answered as IntercambiarHoras;
// 1 after telling the user that a line is unknown or has no sessions.
int IntercambiarProfes(const PeticionIntercambio &peticion);
