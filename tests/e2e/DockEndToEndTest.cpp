/*
 * Runs the program on a private X display and checks its dock: the row shown in the launcher, the
 * Ctrl+number keys and the settings page. A test first writes desktop entries and dock.json into
 * the temporary home, then starts the program and waits for a line in its output before sending
 * real keys with xdotool. Results are read from outside the program: marker files left by the
 * launched applications, titles of visible windows, and dock.json as saved. The order matters
 * throughout, since a key sent before the program has said it is ready could go to the wrong
 * window.
 */
#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11Desktop.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <functional>

namespace {

using e2e::RunningQuorlin;
using e2e::waitForFile;

class DockEndToEndTest : public TemporaryHomeTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test sends keys to a display
    // that never came up.
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // Returns the path of the file the application leaves when it runs, such as "alpha-tool.ran"
    // in the home folder, so a launch can be checked without a window.
    QString installApplication(const QString& fileName, const QString& name)
    {
        return e2e::installMarkerApplication(m_home, fileName, name);
    }
    void writeDock(const QByteArray& json)
    {
        m_home.writeFile(".local/share/Quorlin Public/dock.json", json);
    }
    // ASSERT macros need a void function, and a failure leaves only this helper, not the test that
    // called it.
    void start(RunningQuorlin& quorlin)
    {
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    }
    // The steps stop at the first that fails. Waiting for focus as well as visibility keeps the
    // next keys from being typed before the panel can take them.
    bool openPanel(RunningQuorlin& quorlin)
    {
        return runXdotool(m_x.display(), {"key", "super+space"}) && quorlin.waitForPanel(true) &&
               quorlin.waitForPanelFocus();
    }

    XvfbSession m_x;
};

TEST_F(DockEndToEndTest, ThreeDockedItemsShowInOrderAndCtrlTwoOpensTheSecond)
{
    installApplication("alpha-tool", "Alpha Tool");
    const QString beta = installApplication("beta-tool", "Beta Tool");
    installApplication("gamma-tool", "Gamma Tool");
    // The list the settings page saves: three items in the user's order.
    writeDock(R"({"schemaVersion":2,"mode":"manual","automaticCount":5,)"
              R"("items":["app:gamma-tool.desktop","app:alpha-tool.desktop","app:beta-tool.desktop"]})");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);
    EXPECT_TRUE(quorlin.waitForText("launcher dock: Gamma Tool | Alpha Tool | Beta Tool"))
        << quorlin.output().toStdString();

    ASSERT_TRUE(openPanel(quorlin)) << quorlin.output().toStdString();
    // Places count from 1 in the saved order: Gamma is 1, Alpha 2 and Beta 3, so Ctrl+3 must leave
    // Beta's marker.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+3"}));
    EXPECT_TRUE(waitForFile(beta)) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForPanel(false));
    // Also makes the later wait for this same marker meaningful, as it can then come only from
    // Ctrl+2.
    EXPECT_FALSE(QFileInfo::exists(m_home.home() + "/alpha-tool.ran"));

    // Reopened, the row is the same and Ctrl+2 opens the second place.
    ASSERT_TRUE(openPanel(quorlin)) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+2"}));
    EXPECT_TRUE(waitForFile(m_home.home() + "/alpha-tool.ran")) << quorlin.output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_home.home() + "/gamma-tool.ran"));
}

TEST_F(DockEndToEndTest, TheAutomaticDockPutsTheMostUsedFirst)
{
    installApplication("alpha-tool", "Alpha Tool");
    const QString beta = installApplication("beta-tool", "Beta Tool");
    // With no items listed, whatever the row shows has to come from use.
    writeDock(R"({"schemaVersion":2,"mode":"automatic","automaticCount":5,"items":[]})");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);

    // The first row is checked before Return so that the launch counts for the intended
    // application, and the panel must be hidden again before the next call opens it.
    const auto launch = [&](const QString& query, const QString& title) {
        ASSERT_TRUE(openPanel(quorlin)) << quorlin.output().toStdString();
        ASSERT_TRUE(e2e::typeText(m_x.display(), query));
        ASSERT_EQ(quorlin.firstRowFor(query), title) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        ASSERT_TRUE(quorlin.waitForPanel(false));
    };
    launch("alpha", "Alpha Tool");
    EXPECT_TRUE(quorlin.waitForText("launcher dock: Alpha Tool")) << quorlin.output().toStdString();
    launch("beta", "Beta Tool");
    // Two uses against one: Beta Tool has to overtake Alpha Tool, which was alone in the row after
    // its single use.
    launch("beta", "Beta Tool");
    // Ranked again once the uses have been quiet for a moment.
    EXPECT_TRUE(quorlin.waitForText("launcher dock: Beta Tool | Alpha Tool"))
        << quorlin.output().toStdString();
    EXPECT_TRUE(QFileInfo::exists(beta));
}

// The dock page with the keyboard alone: Tab reaches both segments of the mode, and putting the
// window away with a change unsaved asks the question leaving the page asks.
TEST_F(DockEndToEndTest, TabReachesAutomaticAndEscapeAsksBeforeDroppingAChange)
{
    // Xvfb brings no window manager of its own, so one is started before the settings window
    // appears.
    e2e::WindowManagerSession windowManager(m_x, m_home);
    ASSERT_TRUE(windowManager.waitUntilRunning());
    const auto key = [&](const QString& name) { return runXdotool(m_x.display(), {"key", name}); };
    // xdotool matches the name as a pattern anywhere in a title, so part of a title is enough; a
    // window that has been put away no longer counts.
    const auto shown = [&](const QString& title) {
        return runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", title});
    };
    const auto waitFor = [](const std::function<bool()>& condition) {
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
            if (condition()) {
                return true;
            }
        }
        // One last look after the ten seconds, for a condition that came true during the final
        // sleep.
        return condition();
    };
    struct Language {
        QString code, window, question;
    };
    for (const Language& language : {Language{"ja", "Quorlin 設定", "ドックの変更を保存しますか"},
                                     Language{"en", "Quorlin Settings", "Save your changes to the Dock"}}) {
        SCOPED_TRACE(language.code.toStdString());
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(language.code)
                .toUtf8());
        // Each pass ends with "automatic" saved, so the second language needs the file put back to
        // manual; otherwise the check for "manual" further down would fail.
        writeDock(R"({"schemaVersion":2,"mode":"manual","automaticCount":5,"items":[]})");
        RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("settings page settings focus settings-sidebar-settings", 20000))
            << quorlin.output().toStdString();
        // The sidebar starts on the settings row, and the dock row is two places above it.
        ASSERT_TRUE(key("Up") && key("Up"));
        ASSERT_TRUE(quorlin.waitForText("settings page dock focus settings-sidebar-dock"))
            << quorlin.output().toStdString();
        ASSERT_TRUE(key("Tab"));
        ASSERT_TRUE(quorlin.waitForText("settings focus dock-mode-manual QPushButton shown"))
            << quorlin.output().toStdString();
        ASSERT_TRUE(key("Tab"));
        ASSERT_TRUE(quorlin.waitForText("settings focus dock-mode-automatic QPushButton shown"))
            << quorlin.output().toStdString();
        // For the picture: a window is mapped before it is painted.
        QThread::msleep(300);
        EXPECT_TRUE(e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/dock-automatic-focused-" +
                                                       language.code + ".png"));

        // Space chooses it; Escape asks, and Escape in the question stays on the page.
        ASSERT_TRUE(key("space"));
        // The choice is taken before Escape asks; nothing logged marks it.
        QThread::msleep(300);
        ASSERT_TRUE(key("Escape"));
        ASSERT_TRUE(waitFor([&] { return shown(language.question); })) << quorlin.output().toStdString();
        // For the picture: a window is mapped before it is painted.
        QThread::msleep(300);
        EXPECT_TRUE(e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/dock-close-question-" +
                                                       language.code + ".png"));
        ASSERT_TRUE(key("Escape"));
        // Waiting for the question to go also ensures that the next one found is new, not this one
        // still closing.
        ASSERT_TRUE(waitFor([&] { return !shown(language.question); }));
        EXPECT_TRUE(shown(language.window));
        // Neither choosing the segment nor backing out of the question may write the file, so it
        // still holds the mode from the start of the pass.
        EXPECT_TRUE(
            readWholeFile(m_home.home() + "/.local/share/Quorlin Public/dock.json").contains("\"manual\""));

        // Asked again, Return saves, and the window goes.
        ASSERT_TRUE(key("ctrl+w"));
        ASSERT_TRUE(waitFor([&] { return shown(language.question); })) << quorlin.output().toStdString();
        // Keys for the question just shown: nothing logged says when it has the keyboard.
        QThread::msleep(300);
        ASSERT_TRUE(key("Return"));
        EXPECT_TRUE(waitFor([&] { return !shown(language.window); })) << quorlin.output().toStdString();
        // Polled separately from the window, so the test does not depend on whether the save or
        // the closing is seen first.
        EXPECT_TRUE(waitFor([&] {
            return readWholeFile(m_home.home() + "/.local/share/Quorlin Public/dock.json")
                .contains("\"automatic\"");
        }));
    }
}

} // namespace
