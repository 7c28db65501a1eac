#include "Platform/Linux/X11AccessibilityTrust.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11GlobalHotKeys.h"
#include "Platform/Linux/X11KeyboardCapture.h"
#include "Platform/Linux/X11Keymap.h"
#include "Support/X11TestClient.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <X11/keysym.h>

namespace {

// The program itself uses Qt's own X connection, where Qt reads the events and hands hot-key
// presses to the native event filter. The tests otherwise run Qt off screen, so this one runs the
// test program again on the xcb platform inside its own X server.
TEST(X11QtConnectionTest, HotKeysArriveThroughQtsEventFilter)
{
    if (X11Connection::fromApplication()) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run = runInnerTestOnXcb(xvfb.display(), "X11QtConnectionInnerTest.*", 30000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

// Disabled so that it runs only when the test above asks for it.
TEST(X11QtConnectionInnerTest, DISABLED_OnQtsConnection)
{
    const std::shared_ptr<X11Connection> connection = X11Connection::fromApplication();
    if (!connection) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    EXPECT_TRUE(X11AccessibilityTrust(connection).isTrusted());

    X11GlobalHotKeys hotKeys(connection);
    const HotKeyId id{fourCharCode("QRLN"), 1};
    ASSERT_EQ(hotKeys.registerHotKey(id, KeyChord{MacKeyCode::space, MacModifier::command}), std::nullopt);
    QSignalSpy spy(&hotKeys, &GlobalHotKeys::pressed);
    ASSERT_TRUE(runXdotool(qEnvironmentVariable("DISPLAY"), {"key", "super+space"}));
    ASSERT_TRUE(spy.wait(3000));
    EXPECT_EQ(spy.first().at(0).value<HotKeyId>(), id);

    // Only the launcher's press takes the keyboard as it is read: a shortcut's keys are not ours.
    const auto capture = std::make_shared<X11KeyboardCapture>(connection);
    hotKeys.holdKeyboardOnPress(id.signature, capture);
    const HotKeyId shortcut{fourCharCode("QRLG"), 7};
    ASSERT_EQ(hotKeys.registerHotKey(shortcut, KeyChord{3, MacModifier::control | MacModifier::option}),
              std::nullopt);
    const X11Keymap keymap(*connection);
    const auto pressOf = [&](quint32 keysym, quint16 state, quint32 time) {
        xcb_key_press_event_t key{};
        key.response_type = XCB_KEY_PRESS;
        key.detail = *keymap.keycodeFor(keysym);
        key.event = connection->root();
        key.root = connection->root();
        key.time = time;
        key.state = state;
        return key;
    };
    const auto launcherPress = pressOf(XK_space, keymap.masks().super, 10);
    ASSERT_TRUE(hotKeys.handleEvent(reinterpret_cast<const xcb_generic_event_t*>(&launcherPress)));
    EXPECT_TRUE(capture->isCapturing()) << "the launcher's press";
    // Its receiver here does not take the hold over: it goes back once the press is delivered.
    ASSERT_TRUE(spy.wait(3000));
    EXPECT_FALSE(capture->isCapturing());
    const auto shortcutPress = pressOf(XK_f, keymap.masks().control | keymap.masks().alt, 20);
    ASSERT_TRUE(hotKeys.handleEvent(reinterpret_cast<const xcb_generic_event_t*>(&shortcutPress)));
    EXPECT_FALSE(capture->isCapturing()) << "a shortcut's press";
    ASSERT_TRUE(spy.wait(3000));
    EXPECT_EQ(spy.last().at(0).value<HotKeyId>(), shortcut);
}

} // namespace
