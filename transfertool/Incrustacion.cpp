#include "transfertool/Incrustacion.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <limits>

namespace {

// Asked with a checked request, so that a handle naming no window gives an
// answer here and never an X error in the event loop.
bool namesAWindow(xcb_connection_t *connection, quint64 handle)
{
    if (handle == 0 || handle > std::numeric_limits<xcb_window_t>::max())
        return false;
    xcb_generic_error_t *error = nullptr;
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(handle)), &error);
    std::free(error);
    const bool found = reply != nullptr;
    std::free(reply);
    return found;
}

} // namespace

QWindow *IncrustarEnVentana(QWidget &window, quint64 handle)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !namesAWindow(x11->connection(), handle))
        return nullptr;
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
    window.winId();
    QWindow *foreign = QWindow::fromWinId(WId(handle));
    window.windowHandle()->setParent(foreign);
    window.move(0, 0);
    return foreign;
}
