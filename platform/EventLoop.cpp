#include "platform/EventLoop.h"

#include <QByteArray>

void useQtEventLoop()
{
    // Read by Qt when it makes the event loop of the application and of
    // every thread; programs started from this one inherit it, harmlessly.
    qputenv("QT_NO_GLIB", "1");
}
