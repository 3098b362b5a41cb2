/*
 * Runs the modal parameters dialog, or the function installed in its place, until its result is
 * something other than ParametrosOtraVez.
 */
#include "exchange/DialogoParametros.h"

#include "shell/Main.h"
#include "shell/ParaGen.h"

#include <utility>

namespace {

int mostrarVentana()
{
    TFormParaGen dialogo(MainForm);
    TMainForm::TraducirForm(dialogo);
    return dialogo.exec();
}

DialogoParametros &dialogoEnUso()
{
    // Starts empty, which makes ConfirmarParametros build a new window for each round.
    static DialogoParametros dialogo;
    return dialogo;
}

} // namespace

DialogoParametros setDialogoParametros(DialogoParametros dialogo)
{
    return std::exchange(dialogoEnUso(), std::move(dialogo));
}

void ConfirmarParametros()
{
    const DialogoParametros &dialogo = dialogoEnUso();
    while ((dialogo ? dialogo() : mostrarVentana()) == ParametrosOtraVez) {
    }
}
