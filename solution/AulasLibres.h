#pragma once

// The room list of the session information window: every room, those free
// while the session in hand runs first, the busy ones marked "X".

class TDataMod;

// Refills the data module's TablaSTOcup for SesionActual (which becomes
// SesionEditada), from its start slot, or from inicioSinColocar when it is
// not placed. Nothing without a session in hand. A table the layer cannot
// rewrite is told once and left closed, so the list shows no room.
void LlenarAulasLibres(TDataMod &datos, int inicioSinColocar);
