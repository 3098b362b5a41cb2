#pragma once

#include <QtGlobal>

class QWidget;
class QWindow;

// Makes window a borderless child of the foreign window with that handle, as
// the wizard that started the tool expects. Only where the platform can (X11)
// and once the X server confirms that the handle names a window; returns the
// foreign parent, which the caller owns and deletes only after taking window
// out of it; or null, and then nothing was changed.
// Never raises an X error.
QWindow *IncrustarEnVentana(QWidget &window, quint64 handle);
