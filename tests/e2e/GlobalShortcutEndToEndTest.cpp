/*
 * Checks global shortcuts against a real X server, with a second client competing for one of the
 * keys. The grab is taken first, then two commands are stored, and only then does the program
 * start and try to register both shortcuts. The refusal is read from its output, and the working
 * shortcut is proved by the address the recording browser receives.
 */
#include "Models/WorkflowDefinition.h"
#include "Services/WorkflowStore.h"
#include "Support/ArgumentRecorder.h"
#include "Support/RunningQuorlin.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace {

using e2e::RunningQuorlin;

class GlobalShortcutEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }
    XvfbSession m_x;
};

// Another program on the same X server holds Ctrl+Alt+G before we start: that command's shortcut is
// refused and logged, while the free Ctrl+Alt+H runs its command at a real key press.
TEST_F(GlobalShortcutEndToEndTest, AHeldCombinationIsRefusedAndAFreeOneRunsItsCommand)
{
    Display* other = XOpenDisplay(m_x.display().toLocal8Bit().constData());
    ASSERT_NE(other, nullptr);
    const KeyCode g = XKeysymToKeycode(other, XK_g);
    // X lets only one client grab a given key and modifier combination on a window, so a later
    // attempt on the root window fails with an access error.
    XGrabKey(other, g, ControlMask | Mod1Mask, DefaultRootWindow(other), True, GrabModeAsync, GrabModeAsync);
    // Xlib buffers requests; this waits until the server has handled the grab, so the program
    // cannot get there first.
    XSync(other, False);

    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);
    {
        WorkflowStore store(m_home.dataFolder());
        store.installInitialCommandsIfNeeded();
        WorkflowDefinition held;
        held.id = "user.e2e-held";
        held.name = "Held Elsewhere";
        held.globalShortcut = "control+option+g";
        held.steps = {{WorkflowStep::Kind::openURL, "https://quorlin.example/held"}};
        ASSERT_EQ(store.add(held), std::nullopt);
        // The copy starts with every field of the first command, so the id, name, shortcut and
        // address are all replaced. The different address shows which command ran.
        WorkflowDefinition free = held;
        free.id = "user.e2e-free";
        free.name = "Free Shortcut";
        free.globalShortcut = "control+option+h";
        free.steps = {{WorkflowStep::Kind::openURL, "https://quorlin.example/from-shortcut"}};
        ASSERT_EQ(store.add(free), std::nullopt);
    }

    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForText("the shortcut for Held Elsewhere could not be registered; another app or "
                                    "macOS may reserve it."))
        << quorlin.output().toStdString();
    EXPECT_FALSE(quorlin.output().contains("the shortcut for Free Shortcut could not"));

    // Sent without opening the launcher, so only the registered shortcut can lead to the browser.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+alt+h"}));
    EXPECT_EQ(browser.recorded().trimmed(), "https://quorlin.example/from-shortcut")
        << quorlin.output().toStdString();
    // Closing the connection releases the grab, so it stays open until the checks are done.
    XCloseDisplay(other);
}

} // namespace
