#pragma once

// Answers from a file for a program started by a test: when the variable
// ZENTOS_RESPUESTAS names a file, its message boxes, file dialogs and modal
// dialogs are answered from it, one answer a line, in order for each kind:
//   mensaje N              the button N (IDOK, IDCANCEL, IDYES, IDNO)
//   archivo RUTA           the file chosen; "archivo" alone cancels
//   dialogo NOMBRE BOTON   the dialog of that object name is shown and the
//                          button of that object name pressed
// Everything shown is noted, one line each, in the same file name with
// ".log" added; a question with no answer left, or a dialog of another name,
// is noted with "sin respuesta" and answered as cancelled.
// Returns false, installing nothing, when the variable is not set.
bool ResponderDesdeArchivo();
