#pragma once

#include <QString>

#include <functional>

// Opens a help file: its contents (context 0) or the topic of a context
// number. The program shows it in the desktop's viewer; tests install an
// opener of their own that records the call.
using HelpOpener = std::function<void(const QString &file, int context)>;

// Installs the opener AbrirAyuda uses and returns the one it replaces; an
// empty one puts the desktop's viewer back.
HelpOpener setHelpOpener(HelpOpener opener);

void AbrirAyuda(const QString &file, int context);
