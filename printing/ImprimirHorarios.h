#pragma once

// The print run of the solution window's pages "Profes.", "Grupos" and
// "Aulas": the print settings dialog over the view's current layout model,
// then every teacher, group or room the window lists, several to a page,
// in the modal preview.

#include <functional>
#include <vector>

struct ModeloCelda;
class TFormHorarios;

// The layout model of the last several-per-page run.
extern ModeloCelda *ModeloImpresionHorarios;

// Cancel prints nothing; nothing happens on any other page.
void ImprimirHorarios();

// Makes the report of view kind vista (4 to 6) over the entities listed,
// lays it out from ModeloImpresionHorarios and hands it to salida. An
// error of the report layer is shown once in the application's error box
// and nothing is printed.
void EjecutarHorarios(int vista, bool imprimirColor, const std::vector<int> &entidades,
                      const std::function<void(TFormHorarios &)> &salida);
