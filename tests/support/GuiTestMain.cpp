#include "platform/EventLoop.h"

#include <QApplication>

#include <gtest/gtest.h>

// The entry of GoogleTest programs whose code needs a QApplication, on the
// event loop the program runs. Also when the cases are only being listed, so
// the platform is the offscreen one unless told otherwise.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useQtEventLoop();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
