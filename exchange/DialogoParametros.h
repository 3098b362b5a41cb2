#pragma once

#include <functional>

// The general-parameters dialog as the importers show it: one modal run,
// answering the dialog's result. On screen it is TFormParaGen; tests put
// their own answers in its place.
using DialogoParametros = std::function<int()>;

// Installs the dialog the importers show and returns the one it replaces; an
// empty one goes back to the window.
DialogoParametros setDialogoParametros(DialogoParametros dialogo);

// Shows the dialog again and again while its own check sends the user back.
void ConfirmarParametros();
