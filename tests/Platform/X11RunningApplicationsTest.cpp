/*
 * Checks how windows on an X server are grouped into running applications, and how those are
 * activated, asked to quit or terminated. A real child process supplies the process id, executable
 * and start time, while the test client draws windows that claim this id. The client also plays
 * the window manager by setting the client list and active window, which X11RunningApplications
 * then reads through its own connection.
 */
#include "Platform/Linux/X11RunningApplications.h"
#include "Support/X11BackendTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

// Starts a fresh child process for each test, so a test may end it without affecting the next.
class X11RunningApplicationsTest : public X11BackendTest {
protected:
    void SetUp() override
    {
        X11BackendTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }

        // A stand-in program whose windows the test draws on its behalf.
        m_program.start("sleep", {"60"});
        // The process id is valid only once the program has started.
        ASSERT_TRUE(m_program.waitForStarted());
        m_pid = qint32(m_program.processId());
    }

    void TearDown() override
    {
        // Runs after a failed SetUp too, and after the test that terminates the program itself, so
        // there may be nothing to kill. Waiting after the kill collects the process before the
        // QProcess is destroyed.
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    // Makes a window that looks as if the process `pid` had opened it. It belongs to the test
    // client, and only its properties tie it to the process.
    xcb_window_t programWindow(qint32 pid, const QByteArray& title)
    {
        const xcb_window_t window = m_client->createWindow();
        m_client->setCardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, {quint32(pid)});
        // WM_CLASS is two null-terminated strings, first the instance and then the class: 8 + 8 =
        // 16 bytes. The length is given because the text would otherwise end at the first null.
        m_client->setText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, QByteArray("fixture\0Fixture\0", 16));
        m_client->setText(window, m_client->atom("_NET_WM_NAME"), m_client->atom("UTF8_STRING"), title);
        return window;
    }

    QProcess m_program;
    qint32 m_pid = 0;
};

TEST_F(X11RunningApplicationsTest, ListsOneApplicationPerLocalProcessWithOrdinaryWindows)
{
    const xcb_window_t first = programWindow(m_pid, "下書き");
    const xcb_window_t second = programWindow(m_pid, "Document 2");
    // Windows the task bar would not show, and one shown from another machine.
    const xcb_window_t dock = programWindow(qint32(QCoreApplication::applicationPid()), "panel");
    // The dock, hidden and remote windows all carry the test's own process id. That process is
    // alive, so they can only be left out for their type, state or machine; one let through would
    // make a second application.
    m_client->setCardinals(dock, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                           {m_client->atom("_NET_WM_WINDOW_TYPE_DOCK")});
    const xcb_window_t hidden = programWindow(qint32(QCoreApplication::applicationPid()), "tool");
    m_client->setCardinals(hidden, "_NET_WM_STATE", XCB_ATOM_ATOM,
                           {m_client->atom("_NET_WM_STATE_SKIP_TASKBAR")});
    const xcb_window_t remote = programWindow(qint32(QCoreApplication::applicationPid()), "remote");
    m_client->setText(remote, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, "elsewhere.example");
    // The program's two windows stand at either end of the list, so grouping has to work across
    // the windows between them.
    m_client->setClientList({first, dock, hidden, remote, second});
    m_client->setActiveWindow(second);

    QStringList asked;
    // The resolver is given the application and returns its desktop entry. This one notes the file
    // names that would be tried, and answers with the same entry whatever it is asked.
    X11RunningApplications running(m_connection, [&asked](const RunningApplication& app) {
        asked = desktopFileIdGuesses(app);
        return std::optional<ResolvedDesktopEntry>(ResolvedDesktopEntry{
            "fixture.desktop", "/usr/share/applications/fixture.desktop", "Fixture App"});
    });
    const QList<RunningApplication> apps = running.runningApplications();
    ASSERT_EQ(apps.size(), 1);
    const RunningApplication& app = apps.first();
    EXPECT_EQ(app.processId, m_pid);
    // Windows keep the order of the client list, but `window` and `title` come from the active
    // one, here the last.
    EXPECT_EQ(app.windows, (QList<quint32>{first, second}));
    EXPECT_EQ(app.window, second);
    EXPECT_TRUE(app.isActive);
    EXPECT_EQ(app.title, "Document 2");
    EXPECT_EQ(app.windowClass, "Fixture");
    EXPECT_EQ(app.windowInstance, "fixture");
    EXPECT_TRUE(app.executablePath.endsWith("/sleep")) << app.executablePath.toStdString();
    EXPECT_GT(app.processStartTime, 0u);
    EXPECT_EQ(app.name, "Fixture App");
    EXPECT_EQ(app.desktopFileId, "fixture.desktop");
    // Guesses go from the window class to the instance and then to the executable's file name.
    EXPECT_EQ(asked, (QStringList{"Fixture.desktop", "fixture.desktop", "sleep.desktop"}));

    // Without a matching entry the window class names it.
    X11RunningApplications unresolved(m_connection);
    EXPECT_EQ(unresolved.runningApplications().first().name, "Fixture");
    EXPECT_FALSE(unresolved.runningApplications().first().desktopFileId.has_value());

    const std::optional<RunningApplication> front = running.frontmostApplication();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->processId, m_pid);
    EXPECT_EQ(front->window, second);
    // The active window leads here, while runningApplications gave {first, second}. The two still
    // count as the same process below.
    EXPECT_EQ(front->windows, (QList<quint32>{second, first}));
    EXPECT_TRUE(front->isSameProcess(app));

    // The remote window in front: its process id means nothing here.
    m_client->setActiveWindow(remote);
    ASSERT_TRUE(running.frontmostApplication().has_value());
    // The window is still reported, but with process id 0, so no local process that happens to
    // have the same number is taken for it. requestQuit answers notRunning for 0.
    EXPECT_EQ(running.frontmostApplication()->processId, 0);
    EXPECT_EQ(running.frontmostApplication()->window, remote);
}

TEST_F(X11RunningApplicationsTest, WithoutAWindowManagerWindowsAreAskedToCloseThemselves)
{
    const xcb_window_t polite = programWindow(m_pid, "polite");
    // WM_PROTOCOLS lists the messages a window understands; this entry says it can be asked to
    // close.
    m_client->setCardinals(polite, "WM_PROTOCOLS", XCB_ATOM_ATOM, {m_client->atom("WM_DELETE_WINDOW")});
    const xcb_window_t stubborn = programWindow(m_pid, "stubborn");
    m_client->setClientList({polite});
    X11RunningApplications running(m_connection);

    ASSERT_EQ(running.requestQuit(m_pid), QuitRequestResult::requested);
    EXPECT_TRUE(m_client->waitForEvent([&](const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The message type is shared by several protocols, so the first data word has to be
        // compared as well.
        return message->window == polite && message->type == m_client->atom("WM_PROTOCOLS") &&
               message->data.data32[0] == m_client->atom("WM_DELETE_WINDOW");
    }));

    // A window that takes no close request cannot be closed politely.
    m_client->setClientList({stubborn});
    // The process has a listed window, but none that can be asked, so the answer is refused. An id
    // that no listed window carries gives notRunning instead.
    EXPECT_EQ(running.requestQuit(m_pid), QuitRequestResult::refused);
    EXPECT_EQ(running.requestQuit(m_pid + 100000), QuitRequestResult::notRunning);
    EXPECT_EQ(running.requestQuit(0), QuitRequestResult::notRunning);
}

TEST_F(X11RunningApplicationsTest, AWindowManagerIsAskedToCloseEveryWindowOfTheProcess)
{
    const xcb_window_t first = programWindow(m_pid, "one");
    const xcb_window_t second = programWindow(m_pid, "two");
    // Listed between the two windows but owned by another process: a close request for it would
    // show up in `closed`.
    const xcb_window_t stranger = programWindow(qint32(QCoreApplication::applicationPid()), "not this one");
    m_client->setClientList({first, stranger, second});
    // The test plays the window manager: it takes requests sent to the root window.
    m_client->setSupported({"_NET_CLIENT_LIST", "_NET_CLOSE_WINDOW", "_NET_ACTIVE_WINDOW"});
    // Requests to the window manager are sent to the root window and reach the clients that
    // selected these events there. This has to be in place before requestQuit, or the messages
    // would be missed.
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_client->connection(), m_client->root(), XCB_CW_EVENT_MASK, &redirect);
    m_client->sync();

    X11RunningApplications running(m_connection);
    ASSERT_EQ(running.requestQuit(m_pid), QuitRequestResult::requested);
    QList<quint32> closed;
    // Each round takes one close request, and the loop ends when 500 ms pass without another.
    // Reading on after the second catches a request too many.
    while (m_client->waitForEvent(
        [&](const xcb_generic_event_t* event) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                message->type == m_client->atom("_NET_CLOSE_WINDOW")) {
                closed.append(message->window);
                return true;
            }
            return false;
        },
        500)) {
    }
    // One request for each window of the process, in client list order.
    EXPECT_EQ(closed, (QList<quint32>{first, second}));

    // True here means that the window manager was asked. The test does not carry the request out,
    // so it checks the message and not the focus.
    ASSERT_TRUE(running.activate(second));
    EXPECT_TRUE(m_client->waitForEvent([&](const xcb_generic_event_t* event) {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        return (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->window == second &&
               message->type == m_client->atom("_NET_ACTIVE_WINDOW");
    }));
}

TEST_F(X11RunningApplicationsTest, ActivatingWithoutAWindowManagerFocusesTheWindow)
{
    const xcb_window_t first = programWindow(m_pid, "one");
    const xcb_window_t second = programWindow(m_pid, "two");
    // The focus starts on the other window, so the check below can only pass if activate moved it.
    m_client->focus(first);
    X11RunningApplications running(m_connection);

    ASSERT_TRUE(running.activate(second));
    EXPECT_EQ(m_client->focusedWindow(), second);
    // With no window manager to keep _NET_ACTIVE_WINDOW, the focused window is in front.
    ASSERT_TRUE(running.frontmostApplication().has_value());
    EXPECT_EQ(running.frontmostApplication()->window, second);
    EXPECT_EQ(running.frontmostApplication()->processId, m_pid);

    xcb_destroy_window(m_client->connection(), first);
    // The window must be gone from the server before activate looks for it through the other
    // connection.
    m_client->sync();
    EXPECT_FALSE(running.activate(first));
}

// Process ids are reused, so a process is recognised by its id, start time and executable path
// together. terminate compares them before it sends the signal.
TEST_F(X11RunningApplicationsTest, TerminatesOnlyTheProcessThatWasListed)
{
    m_client->setClientList({programWindow(m_pid, "one")});
    X11RunningApplications running(m_connection);
    const QList<RunningApplication> apps = running.runningApplications();
    ASSERT_EQ(apps.size(), 1);
    const RunningApplication listed = apps.first();
    EXPECT_TRUE(running.isRunning(listed));

    // The same id started at another time is another program: it is left alone.
    RunningApplication reused = listed;
    reused.processStartTime += 1;
    EXPECT_FALSE(running.isRunning(reused));
    EXPECT_EQ(running.terminate(reused, SIGTERM), TerminateResult::differentProgram);
    RunningApplication otherExecutable = listed;
    otherExecutable.executablePath = "/usr/bin/another-program";
    EXPECT_EQ(running.terminate(otherExecutable, SIGTERM), TerminateResult::differentProgram);
    // The program is still running after both refusals; a SIGTERM sent by mistake would have ended
    // it within this wait.
    EXPECT_FALSE(m_program.waitForFinished(200));

    EXPECT_EQ(running.terminate(listed, SIGTERM), TerminateResult::signalled);
    // Ended but not yet collected by its parent (this test): no longer running.
    QElapsedTimer timer;
    timer.start();
    // The signal takes effect a little later, so the state is polled, for 3 seconds at most.
    while (running.isRunning(listed) && timer.elapsed() < 3000) {
        QThread::msleep(10);
    }
    EXPECT_FALSE(running.isRunning(listed));
    ASSERT_TRUE(m_program.waitForFinished(3000));
    // QProcess reports an end by signal as a crash, which shows that SIGTERM ended the program and
    // not its own 60 seconds.
    EXPECT_EQ(m_program.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(running.isRunning(listed));
    // With the process gone the answer is notRunning, not differentProgram, which is for an id
    // that is in use but does not match.
    EXPECT_EQ(running.terminate(listed, SIGTERM), TerminateResult::notRunning);
}

} // namespace
