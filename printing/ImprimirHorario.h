#pragma once

#include "shell/OrdenImprimir.h"

#include <QString>

// The print run of the solution window's page "Prof.", "Grupo" or "Aula":
// the print settings dialog over the kind's current layout model, then the
// one-timetable-per-page report in the modal preview. Cancel prints
// nothing. Nothing happens on any other page.
void ImprimirHorario();

// The view kind the run prints from a solution-window page: 1 "TabProfe",
// 2 "TabGrupo", 3 "TabAula"; 0 for any other page.
int TipoDePagina(const QString &pagina);

// The Print command's reports that the program has: one timetable per page
// and the list reports.
void EjecutarInforme(InformeImpresion informe);
