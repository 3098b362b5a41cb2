#pragma once

// Throwing the solution in hand away and building the sessions of the data
// afresh, as the command "Solución nueva" and the open command do. The
// questions go through Mensaje, the windows through serviciosDocumento().

// Asks to save a modified document and whether to drop the solution, then
// runs the session pipeline. True when the new sessions are built; false
// when the user declined (nothing changed) or the data failed their checks
// (the solution is gone and the data-entry window shows why).
bool NuevaSolucion();
