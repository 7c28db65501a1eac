#include "Platform/Linux/X11AccessibilityTrust.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11GlobalHotKeys.h"
#include "Support/X11TestClient.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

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
}

} // namespace
