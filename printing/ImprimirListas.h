#pragma once

#include "shell/OrdenImprimir.h"

class QWidget;

// The list reports of the Print command: the generic list, the preference
// count, the cross tables, the connections list, the listing of the
// teachers, groups or rooms page when the user asks for the subjects, and a
// solution window's session lists, timetable figures and availability. The
// report is built with its set-up dialog,
// previewed when the user confirmed it, and freed; an error of the table or
// report layer ends it in the application's error box, without a preview.
// After the incidents or the error list the data page's side tool is
// brought back. Nothing for any other report.
void ImprimirListado(InformeImpresion informe);

// The removed-sessions window's "Imprimir": its list printed, previewed
// whatever the set-up dialog answered (a list without text gives no page,
// so no preview), errors in the application's error box.
void ImprimirSesionesQuitadas(QWidget &ventana);
