/*
 * Checks when the program counts as trusted to send keys on X11. One test feeds a table of
 * connection, XTEST and environment values to the static decision, with no server needed. The
 * other asks two private Xvfb servers, one with XTEST and one without, and then tries no
 * connection at all.
 */
#include "Platform/Linux/X11AccessibilityTrust.h"
#include "Platform/Linux/X11Connection.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

namespace {

QProcessEnvironment environmentWith(const QList<std::pair<QString, QString>>& values)
{
    // Starts empty, so the session variables of the machine running the tests cannot sway a row.
    QProcessEnvironment environment;
    for (const auto& [name, value] : values) {
        environment.insert(name, value);
    }
    return environment;
}

TEST(X11AccessibilityTrustTest, TrustedOnlyInAnX11SessionWhoseServerOffersXTest)
{
    struct Case {
        bool connected;
        bool xtest;
        QProcessEnvironment environment;
        bool trusted;
    } cases[] = {
        {true, true, environmentWith({}), true},
        {true, true, environmentWith({{"XDG_SESSION_TYPE", "x11"}}), true},
        {true, true, environmentWith({{"XDG_SESSION_TYPE", "tty"}}), true},
        {false, false, environmentWith({{"XDG_SESSION_TYPE", "x11"}}), false},
        {true, false, environmentWith({{"XDG_SESSION_TYPE", "x11"}}), false},
        // An X server inside a Wayland session reaches only X programs: keys would go astray.
        {true, true, environmentWith({{"XDG_SESSION_TYPE", "wayland"}}), false},
        {true, true, environmentWith({{"XDG_SESSION_TYPE", "Wayland"}}), false},
        {true, true, environmentWith({{"WAYLAND_DISPLAY", "wayland-0"}}), false},
    };
    for (const Case& c : cases) {
        // The message names the failing row: connected without XTEST under x11 prints
        // "truefalseXDG_SESSION_TYPE=x11".
        EXPECT_EQ(X11AccessibilityTrust::decide(c.connected, c.xtest, c.environment), c.trusted)
            << c.connected << c.xtest << c.environment.toStringList().join(' ').toStdString();
    }
}

TEST(X11AccessibilityTrustTest, AsksTheRealServer)
{
    // Declared before the object that connects to it, so it is destroyed after it.
    XvfbSession withXTest;
    ASSERT_TRUE(withXTest.isRunning()) << withXTest.error().toStdString();
    X11AccessibilityTrust trusted(X11Connection::open(withXTest.display()), QProcessEnvironment());
    // Must come before the first isTrusted(), since that call makes the answer final.
    EXPECT_FALSE(trusted.answerIsFinal());
    EXPECT_TRUE(trusted.isTrusted());
    // The server's extensions stay as they are while connected: nothing need ask again.
    EXPECT_TRUE(trusted.answerIsFinal());
    EXPECT_TRUE(trusted.isTrusted());

    // The environment stays empty as above, so only the absent XTEST can turn the answer to false.
    XvfbSession withoutXTest({"-extension", "XTEST"});
    ASSERT_TRUE(withoutXTest.isRunning()) << withoutXTest.error().toStdString();
    X11AccessibilityTrust untrusted(X11Connection::open(withoutXTest.display()), QProcessEnvironment());
    EXPECT_FALSE(untrusted.isTrusted());

    // Qt runs these tests off screen: there is no X11 connection of the program's own.
    EXPECT_EQ(X11Connection::fromApplication(), nullptr);
    EXPECT_FALSE(X11AccessibilityTrust(X11Connection::fromApplication(), QProcessEnvironment()).isTrusted());
}

} // namespace
