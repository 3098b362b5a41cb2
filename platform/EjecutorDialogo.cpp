/*
 * Runs dialogs through one replaceable function, which starts out as QDialog::exec.
 */
#include "platform/EjecutorDialogo.h"

#include <QDialog>

namespace {

int modal(QDialog &dialogo)
{
    return dialogo.exec();
}

EjecutorDialogo &actual()
{
    static EjecutorDialogo ejecutor = modal;
    return ejecutor;
}

} // namespace

EjecutorDialogo setEjecutorDialogo(EjecutorDialogo ejecutor)
{
    EjecutorDialogo anterior = std::move(actual());
    // Calling an empty std::function would throw, so an empty runner becomes modal.
    actual() = ejecutor ? std::move(ejecutor) : EjecutorDialogo(modal);
    return anterior;
}

int EjecutarDialogo(QDialog &dialogo)
{
    return actual()(dialogo);
}
