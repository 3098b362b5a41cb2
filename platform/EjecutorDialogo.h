#pragma once

#include <functional>

class QDialog;

// Every modal dialog the program asks a question with is shown through
// here: the program runs it modally; tests install a function that fills
// the dialog and presses its buttons, with no timer and no event loop of
// their own.
using EjecutorDialogo = std::function<int(QDialog &)>;

// Installs the runner and returns the one it replaces; an empty one puts
// QDialog::exec back.
EjecutorDialogo setEjecutorDialogo(EjecutorDialogo ejecutor);

// The dialog's result (QDialog::Accepted or Rejected).
int EjecutarDialogo(QDialog &dialogo);
