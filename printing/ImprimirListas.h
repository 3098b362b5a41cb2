#pragma once

#include "shell/OrdenImprimir.h"

// The list reports of the Print command: the generic list, the preference
// count, the cross tables, the connections list and, when the user asks for
// the subjects, the listing of the teachers, groups or rooms page. The report is built with its set-up dialog,
// previewed when the user confirmed it, and freed; an error of the table or
// report layer ends it in the application's error box, without a preview.
// After the incidents or the error list the data page's side tool is
// brought back. Nothing for any other report.
void ImprimirListado(InformeImpresion informe);
