/*
 * Tests how a key press becomes a recorded combination, first the bare mapping, then the recorder
 * widget, then a real hold of the keyboard on X11. A table runs KeyRecording::record in both
 * modes, and the widget test follows one recorder through the ways a recording ends. The X11 part
 * takes two processes: the outer test starts a private X server and runs this program again on
 * Qt's xcb platform, where the inner test does the work. There a second X client asks the server
 * whether the keyboard is free, so the widget's own word is not relied on alone.
 */
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Platform/KeyRecording.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11KeyboardCapture.h"
#include "Support/AsciiText.h"
#include "Support/Eventually.h"
#include "Support/X11TestClient.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

using Mode = KeyRecording::Mode;
using OutcomeKind = KeyRecording::Outcome::Kind;

// One key press and what each mode has to make of it. A null pointer in either text means that
// mode refuses the press.
struct RecorderKeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* forPrograms; // nullptr: refused
    const char* forGlobalShortcut;
};

void PrintTo(const RecorderKeyCase& c, std::ostream* os)
{
    *os << asciiText(c.forPrograms ? c.forPrograms : "refused") << " / " << asciiText(c.forGlobalShortcut);
}

class KeyRecordingTest : public ::testing::TestWithParam<RecorderKeyCase> {};

TEST_P(KeyRecordingTest, MapsKeysByKeyAndModifiersByPurpose)
{
    const RecorderKeyCase& c = GetParam();
    // A wanted text has to match together with its kind; for a refusal only the kind is compared.
    const auto expect = [&](Mode mode, const char* wanted) {
        const KeyRecording::Outcome outcome = KeyRecording::record(c.key, c.modifiers, mode);
        if (wanted) {
            EXPECT_EQ(outcome, (KeyRecording::Outcome{OutcomeKind::recorded, QString::fromLatin1(wanted)}));
        } else {
            EXPECT_EQ(outcome.kind, OutcomeKind::refused);
        }
    };
    expect(Mode::keysForPrograms, c.forPrograms);
    expect(Mode::globalShortcut, c.forGlobalShortcut);
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kSuper = Qt::MetaModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kShift = Qt::ShiftModifier;

// The same press can differ by mode: Ctrl+Shift+K is "command+shift+k" for programs and
// "control+shift+k" as a global shortcut, where "command" is kept for Super. For programs, Super
// is refused. A letter or digit needs a modifier, while arrows and Return may stand alone. Keys
// that come in two forms meet in one name: Enter gives "return" and Backtab gives "tab".
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRecordingTest,
    ::testing::Values(RecorderKeyCase{Qt::Key_K, kCtrl | kShift, "command+shift+k", "control+shift+k"},
                      RecorderKeyCase{Qt::Key_K, kSuper, nullptr, "command+k"},
                      RecorderKeyCase{Qt::Key_F, kSuper | kAlt, nullptr, "command+option+f"},
                      RecorderKeyCase{Qt::Key_S, kCtrl | kSuper, nullptr, "command+control+s"},
                      RecorderKeyCase{Qt::Key_A, kAlt, "option+a", "option+a"},
                      RecorderKeyCase{Qt::Key_Z, kShift, "shift+z", "shift+z"},
                      RecorderKeyCase{Qt::Key_K, kNone, nullptr, nullptr}, // a bare letter
                      RecorderKeyCase{Qt::Key_7, kCtrl, "command+7", "control+7"},
                      RecorderKeyCase{Qt::Key_0, kNone, nullptr, nullptr},
                      RecorderKeyCase{Qt::Key_Exclam, kShift, nullptr, nullptr}, // Shift+1 types "!"
                      RecorderKeyCase{Qt::Key_F5, kNone, nullptr, nullptr},
                      RecorderKeyCase{Qt::Key_F12, kCtrl, nullptr, nullptr},
                      RecorderKeyCase{Qt::Key_Left, kNone, "left", "left"},
                      RecorderKeyCase{Qt::Key_Up, kCtrl | kAlt, "command+option+up", "control+option+up"},
                      RecorderKeyCase{Qt::Key_Down, kShift, "shift+down", "shift+down"},
                      RecorderKeyCase{Qt::Key_Right, kSuper, nullptr, "command+right"},
                      RecorderKeyCase{Qt::Key_Return, kNone, "return", "return"},
                      RecorderKeyCase{Qt::Key_Enter, kCtrl, "command+return", "control+return"},
                      RecorderKeyCase{Qt::Key_Backtab, kShift, "shift+tab", "shift+tab"},
                      RecorderKeyCase{Qt::Key_Backspace, kNone, "delete", "delete"},
                      RecorderKeyCase{Qt::Key_Delete, kNone, nullptr, nullptr}, // forward delete
                      RecorderKeyCase{Qt::Key_Escape, kShift, "shift+escape", "shift+escape"},
                      RecorderKeyCase{Qt::Key_Equal, kCtrl, nullptr, nullptr}));

// Escape cancels only when pressed alone: with Shift the table above has it recorded. A modifier
// by itself is neither taken nor refused, as the key that goes with it may still follow.
TEST(KeyRecordingTest, EscapeCancelsAndModifierKeysWait)
{
    EXPECT_EQ(KeyRecording::record(Qt::Key_Escape, Qt::NoModifier, Mode::globalShortcut).kind,
              OutcomeKind::cancel);
    EXPECT_EQ(KeyRecording::record(Qt::Key_Control, Qt::ControlModifier, Mode::keysForPrograms).kind,
              OutcomeKind::ignored);
    EXPECT_EQ(KeyRecording::macKeyCode(Qt::Key_V), 9);
    EXPECT_EQ(KeyRecording::macKeyCode(Qt::Key_Space), 49);
    // -1 is the answer for a key that gets no code, as F1 here.
    EXPECT_EQ(KeyRecording::macKeyCode(Qt::Key_F1), -1);
}

TEST(KeyCombinationRecorderTest, RecordsOneCombinationAndEndsEveryWayOut)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* recorder = new KeyCombinationRecorder(Mode::keysForPrograms);
    auto* other = new QLabel("other");
    // Gives Tab somewhere to go: if the recorder let the key through, the focus could move here
    // and nothing would be recorded.
    other->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(recorder);
    layout->addWidget(other);
    window.show();
    // Counts the changes over the whole test: one after the recorded Ctrl+Tab, still one after
    // Escape, the timeout and hiding, two after clearing.
    QSignalSpy changed(recorder, &KeyCombinationRecorder::valueChanged);

    recorder->startRecording();
    ASSERT_TRUE(recorder->isRecording());
    EXPECT_FALSE(recorder->holdsKeyboard()); // no system-wide hold here: the window's keys only
    QTest::keyClick(recorder, Qt::Key_K);    // refused: recording goes on
    EXPECT_TRUE(recorder->isRecording());
    QTest::keyClick(recorder, Qt::Key_Tab, Qt::ControlModifier); // Tab is recorded, not a focus move
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->value(), "command+tab");
    ASSERT_EQ(changed.size(), 1);

    recorder->startRecording();
    QTest::keyClick(recorder, Qt::Key_Escape);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(recorder->value(), "command+tab");

    // Short enough to run out well within the two seconds waited for it.
    recorder->setIdleTimeout(50);
    recorder->startRecording();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder->isRecording(); }, 2000));

    recorder->startRecording();
    recorder->hide();
    // Checked with no events handled since hide(), so it is the hiding that ended the recording
    // and not the 50 ms timeout, which is still in force.
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(changed.size(), 1);

    recorder->show();
    // findChild gives the first tool button it meets, so the clear button has to be that one.
    recorder->findChild<QToolButton*>()->click(); // the clear button
    EXPECT_EQ(recorder->value(), "");
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.last().first().toString(), "");
}

// The keyboard hold works on Qt's own X connection: this runs the test program again on the xcb
// platform inside a private X server, where the inner test below does the work.
TEST(KeyCombinationRecorderX11Test, HoldsTheKeyboardUntilAnotherWindowIsActivated)
{
    // In the inner run Qt has an X connection, and skipping there keeps the program from starting
    // itself again and again.
    if (X11Connection::fromApplication()) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), "KeyCombinationRecorderX11InnerTest.*", 60000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

// Whether another client could take the keyboard now (it gives it back at once).
bool keyboardIsFree(X11TestClient& client)
{
    // The server refuses the grab while another client holds one, and that status is the answer.
    // The asynchronous modes keep key events flowing during the short time the grab lasts.
    const auto cookie = xcb_grab_keyboard(client.connection(), 1, client.root(), XCB_CURRENT_TIME,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(client.connection(), cookie, nullptr);
    const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    // xcb leaves the reply to the caller to free. The std:: is needed because the local variable
    // `free` hides the function's plain name.
    std::free(reply);
    // Sent even after a refused grab, since the server ignores it from a client that holds none.
    // The sync sees to it that the keyboard is released before the caller goes on.
    xcb_ungrab_keyboard(client.connection(), XCB_CURRENT_TIME);
    client.sync();
    return free;
}

// Sends `window` a message from the other client and handles events until Qt's connection has read
// it: everything the X server sent the program before the message has been handled by then.
bool recorderTestMessageArrives(X11TestClient& client, xcb_window_t window)
{
    struct Watch : QAbstractNativeEventFilter {
        xcb_atom_t type = 0;
        bool arrived = false;
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            // The type name is compared first, as the bytes can be read as an xcb event only if it
            // fits. The mask takes off the top bit, which the server sets on events sent by a
            // client: the mark arrives as 33 + 128 = 161, and 161 & 0x7f is 33, a client message
            // again.
            if (eventType != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE ||
                reinterpret_cast<const xcb_client_message_event_t*>(event)->type != type) {
                return false;
            }
            arrived = true;
            // Keeps the mark from Qt, which has no use for it.
            return true;
        }
    } watch;
    // An atom has the same number for every client of a server, so the one asked for here can be
    // compared with what Qt's connection receives.
    watch.type = client.atom("QUORLIN_TEST_MARK");
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    xcb_client_message_event_t mark = {};
    mark.response_type = XCB_CLIENT_MESSAGE;
    mark.format = 32;
    mark.window = window;
    mark.type = watch.type;
    // With an empty event mask the server delivers to the client that created the window, here
    // Qt's own connection.
    xcb_send_event(client.connection(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&mark));
    client.sync();
    const bool arrived = eventually([&watch] { return watch.arrived; });
    // The filter lives on this function's stack and must not stay installed after the return.
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
    return arrived;
}

// Goes through two recordings on a real server, one ended by a key press and one by the loss of
// the focus. After each, the second client has to be able to take the keyboard again. GoogleTest
// leaves out tests with this prefix unless told to run them.
TEST(KeyCombinationRecorderX11InnerTest, DISABLED_OnQtsConnection)
{
    const std::shared_ptr<X11Connection> connection = X11Connection::fromApplication();
    if (!connection) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    // Set for the class and not for one recorder, so it is in place before any recording starts
    // and is emptied again at the end. The function holds its own share of the connection.
    KeyCombinationRecorder::setKeyboardHoldFactory(
        [connection] { return std::make_unique<X11KeyboardCapture>(connection); });
    // Has a connection of its own: the server would let the client that holds the keyboard grab it
    // once more, so Qt's connection could not tell.
    X11TestClient client(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(client.isConnected());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* recorder = new KeyCombinationRecorder(Mode::keysForPrograms);
    layout->addWidget(recorder);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));

    recorder->startRecording();
    ASSERT_TRUE(recorder->holdsKeyboard());
    EXPECT_FALSE(keyboardIsFree(client));
    // Taking the keyboard is no reason for the window to lose the focus: the user may take a moment
    // before pressing anything. Any focus change the grab made reaches the window before a message
    // sent to it after the grab; once the message is in, Qt's own wait before it counts a window
    // as left (400 ms, for a focus that may come back) is let run out.
    EXPECT_TRUE(recorderTestMessageArrives(client, xcb_window_t(window.winId())));
    // 500 ms leave 100 to spare after Qt's 400, so a window wrongly counted as left would have
    // ended the recording by now.
    EXPECT_TRUE(afterTimersDueWithin(500));
    ASSERT_TRUE(recorder->isRecording());
    EXPECT_TRUE(window.isActiveWindow());
    // The key comes from the server like a typed one and so has to pass through the grab, unlike
    // the QTest keys above, which go straight to the widget.
    ASSERT_TRUE(runXdotool(qEnvironmentVariable("DISPLAY"), {"key", "ctrl+shift+k"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder->isRecording(); }, 5000));
    EXPECT_EQ(recorder->value(), "command+shift+k");
    EXPECT_TRUE(keyboardIsFree(client));

    // Another program's window comes to the front while recording: the keyboard is given back.
    recorder->startRecording();
    ASSERT_TRUE(recorder->holdsKeyboard());
    const xcb_window_t elsewhere = client.createWindow();
    // Moves the focus from the second client, so Qt learns of it only through the server's events.
    client.focus(elsewhere);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder->isRecording(); }, 5000));
    EXPECT_FALSE(recorder->holdsKeyboard());
    EXPECT_TRUE(keyboardIsFree(client));
    // A recording broken off this way leaves the earlier value in place.
    EXPECT_EQ(recorder->value(), "command+shift+k");
    KeyCombinationRecorder::setKeyboardHoldFactory({});
}

} // namespace
