// TransZentosRaices on a real X server: started by a wizard with the handle of
// its window, the tool's window becomes a child of it; with a handle that
// names no window the tool opens its own and still answers the wizard.
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
// One budget for the whole wait for a window, not for each event read while waiting.
constexpr auto Deadline = std::chrono::seconds(30);

// The xcb library allocates its events and replies with malloc and leaves them to the caller, so
// they must be released with free, not delete.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Gives each test its own X server, its own copy of the tool and its own data root. The test holds
// a second connection to the same server and plays the wizard or the window manager there, while
// the tool runs as a separate process.
class ToolOnXTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths_findXvfb().isEmpty())
            GTEST_FAIL() << "Xvfb is missing (package xvfb)";
        // The server picks a free display and tells it on its standard output.
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("640x480x24")});
        ASSERT_TRUE(xvfb.waitForStarted());
        QByteArray number;
        // The number can arrive in pieces, so reading goes on up to the newline. Stopping at the
        // first bytes could take 1 for display 12.
        while (!number.contains('\n')) {
            ASSERT_TRUE(xvfb.waitForReadyRead(20000)) << "Xvfb gave no display";
            number += xvfb.readAllStandardOutput();
        }
        display = ':' + number.trimmed();
        connection = xcb_connect(display.constData(), nullptr);
        // xcb_connect does not return null on failure. It returns a connection in an error state,
        // which still has to be disconnected, as TearDown does.
        ASSERT_FALSE(xcb_connection_has_error(connection));
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

        // The tool writes its key beside its executable: a copy in a folder of the test.
        ASSERT_TRUE(folder.isValid() && root.isValid());
        tool = folder.filePath(QStringLiteral("TransZentosRaices"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOOL_PATH), tool));
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The tool goes first, then the connection, and the server last, so that no client outlives
    // its display. Waiting for both processes also means that nothing uses the temporary folders
    // when they are deleted.
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        if (connection)
            xcb_disconnect(connection);
        xvfb.terminate();
        xvfb.waitForFinished();
    }

    // Gives the folder of PATH that holds the server, not the path of the program. SetUp only asks
    // whether it is empty.
    static QString QStandardPaths_findXvfb()
    {
        for (const QString &dir : qEnvironmentVariable("PATH").split(u':'))
            if (QFileInfo(dir + QStringLiteral("/Xvfb")).isExecutable())
                return dir;
        return {};
    }

    // A failed assertion here leaves only this helper and the test goes on. With no process
    // running, the wait for a window then gives up at once.
    void start(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ZENTOS_ROOT"), root.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(tool, args);
        ASSERT_TRUE(program.waitForStarted());
    }

    // The events are chosen as the window is created, so no child mapped in it later can be
    // missed. The flush matters because xcb keeps requests in a buffer until then.
    xcb_window_t createWindow(std::uint32_t events)
    {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 600, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(connection, window);
        xcb_flush(connection);
        return window;
    }

    // For a window that exists already, such as the root. The mask replaces what this connection
    // had selected on it, and must be set before the tool starts.
    void listen(xcb_window_t window, std::uint32_t events)
    {
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection);
    }

    // The next X event, waiting on the connection and never past the deadline;
    // null when the tool ended first.
    XcbReply<xcb_generic_event_t> nextEvent(Clock::time_point until)
    {
        for (;;) {
            // Reading comes before sleeping: an event may already wait in the library's queue,
            // where poll on the socket would not see it.
            if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
                return XcbReply<xcb_generic_event_t>(event);
            if (program.state() == QProcess::NotRunning || Clock::now() > until)
                return nullptr;
            // Sleeps at most a tenth of a second, so that the conditions above are looked at again
            // even when no event comes.
            pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&fd, 1, 100);
        }
    }

    // Waits for a window of the tool to be mapped as a child of parent.
    xcb_window_t waitForMappedChild(xcb_window_t parent)
    {
        const auto until = Clock::now() + Deadline;
        while (auto event = nextEvent(until)) {
            // The top bit only marks events sent by another client, so it is masked off before the
            // type is compared.
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY)
                continue;
            auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
            // This field names the window on which the event was selected. When it is the parent,
            // the mapped window is a direct child of it.
            if (map->event == parent)
                return map->window;
        }
        return XCB_WINDOW_NONE;
    }

    // Creates the atom if the server does not know the name yet, and waits for the answer. An
    // error gives the null atom.
    xcb_atom_t atom(const char *name)
    {
        XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // What a window manager sends when the user closes a window.
    void askToClose(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the message to the client that created the
        // window, whatever events that client selected.
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
    }

    QByteArray key() const
    {
        // The default differs from what the tool writes, so a missing key cannot pass for a 0.
        return IniFile(folder.filePath(QStringLiteral("Zentowin.ini"))).readString("Transformadores", "Transformado", "none");
    }

    QProcess xvfb, program;
    QByteArray display;
    xcb_connection_t *connection = nullptr;
    // Points into data owned by the connection. It is not freed, and is not valid after the
    // disconnect.
    xcb_screen_t *screen = nullptr;
    QTemporaryDir folder, root;
    QString tool;
};

TEST_F(ToolOnXTest, TheWindowBecomesAChildOfTheWizardsWindow)
{
    const xcb_window_t wizard = createWindow(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    // The handle travels as hexadecimal digits without a prefix, so window 2097153 is passed as
    // 200001.
    start({QStringLiteral("ayuda"), QString::number(wizard, 16)});
    const xcb_window_t child = waitForMappedChild(wizard);
    ASSERT_NE(child, XCB_WINDOW_NONE) << "the tool's window never appeared inside the wizard's";
    // The server is asked for the parent as it stands now, since the event tells only where the
    // window was when it was mapped.
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, child), nullptr));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->parent, wizard);
    // An embedded window has no close box of its own; the user leaves by Salir.
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(ToolOnXTest, AHandleNamingNoWindowGivesAWindowOfItsOwn)
{
    // No window manager runs on this server, so a window of the tool's own stays a direct child of
    // the root and its mapping is reported there.
    listen(screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    start({QStringLiteral("ayuda"), QStringLiteral("1A2B")});
    const xcb_window_t own = waitForMappedChild(screen->root);
    ASSERT_NE(own, XCB_WINDOW_NONE) << "the tool ended or showed nothing";
    askToClose(own);
    ASSERT_TRUE(program.waitForFinished(30000));
    // The exit code below has a meaning only if the process ended normally.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(key(), "0");
}

} // namespace
