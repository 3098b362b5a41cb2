#pragma once

#include "shell/OrdenImprimir.h"

#include <QString>

struct ModeloCelda;
class TFormSelecImprimir;

// The print run of the solution window's page "Prof.", "Grupo" or "Aula":
// the print settings dialog over the kind's current layout model, then the
// one-timetable-per-page report in the modal preview. Cancel prints
// nothing. Nothing happens on any other page.
void ImprimirHorario();

// The view kind the run prints from a solution-window page: 1 "TabProfe",
// 2 "TabGrupo", 3 "TabAula"; 0 for any other page.
int TipoDePagina(const QString &pagina);

// The word of a view kind in the print settings' caption: "Profesores",
// "Grupos" or "Aulas", translated.
QString PluralDeVista(int vista);
// The paper, orientation, columns and margins the user typed, into modelo:
// the dialog's OK has refused any that is no number.
void LeerPapel(const TFormSelecImprimir &dialogo, ModeloCelda &modelo);
// "Modelo de celda: N", N the current model of view kind vista from 1.
void RotularModelo(TFormSelecImprimir &dialogo, int vista);

// The Print command's reports that the program has: one timetable per page,
// several timetables per page and the list reports.
void EjecutarInforme(InformeImpresion informe);
