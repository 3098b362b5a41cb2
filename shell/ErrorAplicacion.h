#pragma once

#include <QString>

// The application's error box: the text of an error that ended a command,
// with the stop icon, OK and the program's title as caption.
void MostrarErrorAplicacion(const QString &texto);
