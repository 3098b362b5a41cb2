#include "platform/EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <gtest/gtest.h>

// The program asks for Qt's own loop before it makes its application; GLib's
// would make a system call for every event posted.
TEST(EventLoop, AnApplicationMadeAfterwardsRunsQtsOwnLoop)
{
    useQtEventLoop();
    int argc = 1;
    char name[] = "tst_platform";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->inherits("QEventDispatcherGlib")) << loop->metaObject()->className();
}
