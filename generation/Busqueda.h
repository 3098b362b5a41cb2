#pragma once

// Placing one ring during a run: the simple search, which relaxes the
// conditions step by step and keeps the first placement found, the
// advanced search, which scores every placement it finds and applies the
// best, and the handling of class lines whose teacher is still to be chosen.

class GenerationRun;

// 1 placed (or the run was stopped meanwhile), 0 every attempt failed.
// inicioAnterior is where the ring was before the caller took it out.
int BuscarSimple(GenerationRun &run, int sesion, int inicioAnterior);
// 1 a combination was applied and the run goes on; 0 none was found, the
// user stopped or refused in the preview, or an edited ring's preview ended
// the run.
int BuscarAvanzada(GenerationRun &run, int sesion, int inicioAnterior);
int BuscarColocacion(GenerationRun &run, int sesion, int inicioAnterior);

// Places the ring whose top piece is sesion, distributing teachers to
// class lines whose teacher is to be chosen: 1 placed, 0 failed (the run
// then stops, unless the ring was being skipped).
int ColocarAnilloGenerar(GenerationRun &run, int sesion, int inicioAnterior);

// Past the rings linked downwards from n: where the drivers' walk goes on
// below a group of rings just placed. A negative n comes back unchanged.
int FinGrupoAnillos(int n);

// The window's stop button: the run stops after the ring in hand and does
// not restart by itself; Generar shows again at once, and the clock of the
// ring stops.
void BPararClick(GenerationRun &run);
