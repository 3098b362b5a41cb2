#pragma once

// The run of "PonerTodas" as a function of the run: the fresh start that
// builds the sessions, and the walk that hands each ring to the search from
// the top of the session table down, continuing where it stood after a stop.

#include <QByteArray>

class GenerationRun;

// Asks whether to save a changed solution first, then builds the sessions
// afresh (key assignment, checks and order, session building) and walks
// them. False when the user cancelled (the window waits again) or the
// sessions could not be built: after the checks or the building failed the
// window is asked to close, and after the checks the data-entry window
// shows their findings; a failed key assignment leaves the window open.
bool EmpezarPonerTodas(GenerationRun &run);
// What Generar runs for run.ModoGeneracion: a fresh PonerTodas or its
// continuation; any other mode rebuilds the sessions first when the run
// stands (EstadoGeneracion 0) and then runs the driver of its keyword, the
// single-ring ones on `editada`. A keyword of no driver runs nothing. False
// when nothing ran because the sessions could not be built or the user
// cancelled; a failed rebuild of the other modes asks the window to close.
bool EjecutarModo(GenerationRun &run, int editada);
// Rebuilds the sessions from the class lines keeping the placements that
// still fit. False when there is no solution or no class line, or the user
// cancelled.
bool ReorganizarSolucion(GenerationRun &run);

// The placing walk from SesionEnCurso down. Returns when the walk is done
// (true) or stopped (false).
bool PonerTodas(GenerationRun &run);
// The placing walk over the unplaced rings, as after a rebuild. In review
// phase 1 it returns at the bottom without ending the run.
bool PonerNoColocadas(GenerationRun &run);
// The placing walk over the unplaced rings of marked class lines.
bool PonerAsigMarcadas(GenerationRun &run);

// Places the rings the last hand change took out (SesionesDesplazadas),
// walking from SesionEnCurso down; an empty list returns at once.
bool PonerDesplazadas(GenerationRun &run);

// Takes the ring of sesion out and lets the search place it elsewhere; a
// move that fails puts it back where it was with its chosen teacher and
// room. True when it moved.
bool MoverAnillo(GenerationRun &run, int sesion);
// The moving walks over the placed rings that break a condition, and over
// the marked ones. In review phase 2 MoverNoCondic returns at the bottom
// without ending the run.
bool MoverNoCondic(GenerationRun &run);
bool MoverMarcadas(GenerationRun &run);
// The single-ring drivers over the window's copy of SesionEditada: place it
// (or an unplaced session of its class line), or move it. A ring skipped or
// not placed ends the run on the failure path, never as a finished run.
bool PonerEditada(GenerationRun &run, int editada);
bool MoverEditada(GenerationRun &run, int editada);

// Whether a finished PonerTodas is reviewed: few enough rings left out.
bool HayRepaso();
// The review after PonerTodas: the unplaced once more, then the rings that
// break a condition, at depth 0. One Parar ends it.
void Repasar(GenerationRun &run);

// The failure path of a ring the run could not place or move: outside the
// review the automatic restart waits from now and Generar shows again; the
// window reports it.
void InformarFallo(GenerationRun &run, int sesion);

// The window's texts: the heading and description of the ring in hand, and
// the failure line of a ring that could not be placed or moved.
QByteArray TextoProgreso(const GenerationRun &run, int sesion);

// What the window shows of the ring in hand (MostrarProgreso), counted
// without a walk over the sessions.
struct Progreso
{
    int total = 0;      // labTotSes: UltimaSesion
    int actual = 0;     // labActSes: the ring's number from 1
    int sinColocar = 0; // labSinColSes
    QByteArray texto;   // labTextoGen
};
// In "PonerTodas" the unplaced count is the ring's index plus the real
// pieces above it that were left out; in the other modes all unplaced ones.
Progreso DatosProgreso(const GenerationRun &run, int sesion);
QByteArray TextoFallo(const GenerationRun &run, int sesion);

// The end of a completed run: unplaced rings forget their chosen teacher
// and room, no restart is pending, the window plays its sounds and saves;
// answers how many real pieces stay unplaced.
int FinGeneracion(GenerationRun &run);
// Real pieces not placed.
int SesionesSinColocar();
