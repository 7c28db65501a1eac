#include "Platform/Linux/X11KeyboardCapture.h"
#include "Platform/Linux/X11Connection.h"
#include "Support/X11TestClient.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// The capture works on Qt's own connection only; the tests otherwise run Qt off screen, so these
// run the test program again on the xcb platform inside an X server of their own.
TEST(X11KeyboardCaptureTest, TheKeyboardIsHeldWhileTheMainThreadAnswersAndGivenBackWhenItIsStuck)
{
    if (X11Connection::fromApplication()) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run = runInnerTestOnXcb(
        xvfb.display(), "X11KeyboardCaptureInnerTest.DISABLED_HeldWhileAnsweredGivenBackWhenStuck", 30000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(X11KeyboardCaptureTest, AHoldFromAPressGoesBackAfterItsReceiverUnlessTheReceiverTookItOver)
{
    if (X11Connection::fromApplication()) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), "X11KeyboardCaptureInnerTest.DISABLED_HoldFromAPress", 30000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(X11KeyboardCaptureTest, KeysReadBeforeTheTargetIsKnownReachItInTheirOrder)
{
    if (X11Connection::fromApplication()) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), "X11KeyboardCaptureInnerTest.DISABLED_EarlyKeys", 30000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

// A window that writes down the text of the keys it gets.
class KeyRecordingWindow : public QWindow {
public:
    QString typed;

protected:
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
};

// Whether another client could take the keyboard now; it gives it straight back.
bool keyboardIsFreeForAnother(X11TestClient& other)
{
    xcb_connection_t* c = other.connection();
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, other.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (free) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        other.sync();
    }
    return free;
}

// Types "x" again and again until the other client's focused window has a key press, or
// `timeoutMs` has passed; on a thread of its own, without Qt.
bool keyReachesTheOtherClient(X11TestClient& other, xcb_window_t window, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (std::system("xdotool key x") != 0) {
            return false;
        }
        const qint64 nextKey = timer.elapsed() + 100;
        while (timer.elapsed() < nextKey) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(other.connection())) {
                const bool pressed = (event->response_type & 0x7f) == XCB_KEY_PRESS &&
                                     reinterpret_cast<xcb_key_press_event_t*>(event)->event == window;
                std::free(event);
                if (pressed) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return false;
}

// Disabled so that they run only when the tests above ask for them.
TEST(X11KeyboardCaptureInnerTest, DISABLED_HeldWhileAnsweredGivenBackWhenStuck)
{
    const std::shared_ptr<X11Connection> connection = X11Connection::fromApplication();
    if (!connection) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    X11TestClient other(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(other.isConnected());
    const xcb_window_t window = other.createWindow();
    other.focus(window);

    X11KeyboardCapture capture(connection);
    ASSERT_TRUE(capture.capture());
    // A main thread that answers keeps the keyboard for as long as it likes.
    QTest::qWait(X11KeyboardCapture::kLongestUnansweredMs * 2);
    EXPECT_FALSE(keyboardIsFreeForAnother(other));

    // The main thread is stuck here, from the moment it took the keyboard, until the other program
    // has had a key: a capture that only the main thread gives back keeps every key, and the
    // generous bound ends the wait. The keyboard goes back about a second after the last answer,
    // not seconds later.
    capture.release();
    ASSERT_TRUE(capture.capture());
    QElapsedTimer stuck;
    stuck.start();
    std::atomic<bool> reached = false;
    std::thread typist([&] { reached = keyReachesTheOtherClient(other, window, 5000); });
    typist.join();
    const qint64 givenBackAfterMs = stuck.elapsed();
    EXPECT_TRUE(reached);
    EXPECT_LT(givenBackAfterMs, 1800);

    capture.release();
    connection->sync();
    EXPECT_TRUE(keyboardIsFreeForAnother(other));
}

TEST(X11KeyboardCaptureInnerTest, DISABLED_HoldFromAPress)
{
    const std::shared_ptr<X11Connection> connection = X11Connection::fromApplication();
    if (!connection) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    X11TestClient other(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(other.isConnected());
    X11KeyboardCapture capture(connection);

    // A receiver that wants no keys: the keyboard goes back once it has run.
    ASSERT_TRUE(capture.holdFromPress());
    EXPECT_FALSE(keyboardIsFreeForAnother(other));
    capture.pressHandled();
    EXPECT_FALSE(capture.isCapturing());
    // Our requests reach the server before the other client asks.
    connection->sync();
    EXPECT_TRUE(keyboardIsFreeForAnother(other));

    // A receiver that captures takes the hold over and gives it back itself.
    ASSERT_TRUE(capture.holdFromPress());
    ASSERT_TRUE(capture.capture());
    capture.pressHandled();
    EXPECT_TRUE(capture.isCapturing());
    EXPECT_FALSE(keyboardIsFreeForAnother(other));
    capture.release();
    connection->sync();
    EXPECT_TRUE(keyboardIsFreeForAnother(other));

    // Another program holding the keyboard: no hold, and nothing to give back.
    ASSERT_TRUE(keyboardIsFreeForAnother(other));
    xcb_grab_keyboard_reply_t* taken =
        xcb_grab_keyboard_reply(other.connection(),
                                xcb_grab_keyboard(other.connection(), 0, other.root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    ASSERT_TRUE(taken && taken->status == XCB_GRAB_STATUS_SUCCESS);
    std::free(taken);
    EXPECT_FALSE(capture.holdFromPress());
    EXPECT_FALSE(capture.isCapturing());
}

// The launcher's hold begins at the hot key's press, before the panel that should get the keys
// exists: keys read meanwhile are the panel's as soon as it is named, before any read later, those
// already waiting to be read when it is named included, and those the panel gets itself once it
// has the focus (a busy program names the panel after the window manager has focused it).
TEST(X11KeyboardCaptureInnerTest, DISABLED_EarlyKeys)
{
    const std::shared_ptr<X11Connection> connection = X11Connection::fromApplication();
    if (!connection) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    X11TestClient other(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(other.isConnected());
    const xcb_window_t behind = other.createWindow();
    other.focus(behind);
    KeyRecordingWindow panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    other.focus(behind);

    X11KeyboardCapture capture(connection);
    ASSERT_TRUE(capture.holdFromPress());
    ASSERT_TRUE(runXdotool(qEnvironmentVariable("DISPLAY"), {"type", "--delay", "0", "ab"}));
    // Read, with nowhere to go yet: the server has sent them before it answers the round trip.
    connection->sync();
    QTest::qWait(300);
    EXPECT_TRUE(panel.typed.isEmpty());
    ASSERT_TRUE(capture.capture());
    capture.pressHandled();
    // Typed while the target is being named: already on their way to us, not yet read, when it is.
    ASSERT_TRUE(runXdotool(qEnvironmentVariable("DISPLAY"), {"type", "--delay", "0", "cd"}));
    // The panel has the focus before it is named: its own keys are waiting too.
    other.focus(xcb_window_t(panel.winId()));
    ASSERT_TRUE(runXdotool(qEnvironmentVariable("DISPLAY"), {"type", "--delay", "0", "ef"}));
    connection->sync();
    capture.setTarget(&panel);
    ASSERT_TRUE(runXdotool(qEnvironmentVariable("DISPLAY"), {"type", "--delay", "0", "gh"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.typed.size() >= 8; }, 3000)) << panel.typed.toStdString();
    EXPECT_EQ(panel.typed, "abcdefgh");
    capture.release();
}

} // namespace
