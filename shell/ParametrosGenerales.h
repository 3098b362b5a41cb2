#pragma once

// What accepting the general parameters does to the core, apart from the
// window: the shape of the week, the cuts and the option flags of the data.

#include "core/Estructura.h"

#include <array>

// The dialog's answers to its callers.
inline constexpr int ParametrosAceptados = 1;
inline constexpr int ParametrosRechazados = 2; // also when the window was closed
inline constexpr int ParametrosOtraVez = 3;    // the caller shows the dialog again
inline constexpr int ParametrosCancelados = 6;

// The values of the dialog's controls.
struct ValoresParametros
{
    int dias = 0;
    int horas = 0;
    std::array<int, NumCortes> cortes{};
    int maxHoras = 0;
    int minHoras = 0;
    bool mediasHoras = false;
    bool prGrAs = false;
    bool profIndet = false;
    bool aulaIndet = false;
    bool aulasAlter = false;
    bool conexFlex = false;
    bool macrosPref = false;
    bool usarBandas = false;
    bool usarNombresAsig = false;
    bool usarConcierto = false;
    bool noNuevosNomasgProfGrupAula = false;

    // The values in force.
    static ValoresParametros Actuales();
};

// Applies the controls' values, forcing on the options the data need, and
// answers the dialog's result. The boxes of the teacher and room to be chosen
// and of flexible connections are checked in valores when a class line uses
// them. What was applied before a refusal stays applied: cuts not packed to
// the left answer ParametrosOtraVez, half hours still in use and a declined
// removal of sessions ParametrosRechazados. A smaller week first takes out
// the rings of the pieces placed outside it, after asking; a new week
// re-lays the core. Findings of the time-frame check are shown together and
// answer ParametrosOtraVez. Messages go through Mensaje.
int AceptarParametros(ValoresParametros &valores);

// True when some group belongs to time frame 1, so that two time frames
// cannot be switched off.
bool BandasEnUso();

// Every cell-layout model shows the whole day again.
void ModelosConTodasLasHoras();
