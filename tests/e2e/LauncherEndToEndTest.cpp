#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <optional>

namespace {

using e2e::RunningQuorlin;
using e2e::screenshotsFolder;
using e2e::waitForFile;

class LauncherEndToEndTest : public TemporaryHomeTest {
protected:
    // A desktop entry whose program leaves a marker file when it runs; returns the marker's path.
    QString installApplication(const QString& fileName, const QString& name)
    {
        const QString marker = m_home.home() + "/" + fileName + ".ran";
        m_home.writeFile(
            ".local/share/applications/" + fileName + ".desktop",
            QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/usr/bin/touch %2\n")
                .arg(name, marker)
                .toUtf8());
        return marker;
    }

    // Starts the program and waits until the installed applications are known.
    void start(RunningQuorlin& quorlin)
    {
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
        // A fresh install keeps ⌘ Space (Super+Space) when the desktop does not bind it.
        ASSERT_TRUE(quorlin.output().contains("hot key commandSpace")) << quorlin.output().toStdString();
        ASSERT_FALSE(quorlin.panelVisible());
    }

    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    XvfbSession m_x;
};

TEST_F(LauncherEndToEndTest, HotKeyThenTypingRanksTheApplicationFirstAndReturnStartsItAndHidesThePanel)
{
    const QString marker = installApplication("zephyr-marker", "Zephyr Marker");
    installApplication("zebra-notes", "Zebra Notes");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);

    // Typed at once after the hot key, while the panel is still appearing.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space", "type", "zeph"}));
    EXPECT_EQ(quorlin.firstRowFor("zeph"), "Zephyr Marker") << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.panelVisible());

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(waitForFile(marker)) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForPanel(false));
    EXPECT_FALSE(QFileInfo::exists(m_home.home() + "/zebra-notes.ran"));

    // The hot key opens it again, empty, and pressing it once more hides it.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    EXPECT_TRUE(quorlin.waitForPanel(true));
    EXPECT_TRUE(quorlin.waitForPanelFocus());
    // A press that comes while the panel is still appearing does not count; the next one hides it.
    bool hidden = false;
    for (int press = 0; press < 3 && !hidden; ++press) {
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        hidden = quorlin.waitForPanel(false, 1500);
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

TEST_F(LauncherEndToEndTest, HiraganaFindsAKatakanaNamedApplicationAndThePanelIsPictured)
{
    const QString marker = installApplication("katakana-memo", "カタカナメモ");
    installApplication("hiragana-only", "ひらがなノート");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);

    // The kana are typed once the panel has settled; typing at once after the hot key is the Latin
    // test's part.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanel(true));
    ASSERT_TRUE(quorlin.waitForPanelFocus());
    QThread::msleep(1000);
    ASSERT_TRUE(e2e::typeText(m_x.display(), "かたか"));
    EXPECT_EQ(quorlin.firstRowFor("かたか"), "カタカナメモ") << quorlin.output().toStdString();

    ASSERT_TRUE(quorlin.waitForText("launcher picture for \"かたか\" saved"))
        << quorlin.output().toStdString();
    const QString picture = screenshotsFolder() + "/launcher-japanese.png";
    QFile::remove(picture);
    EXPECT_TRUE(QFile::copy(m_home.home() + "/launcher.png", picture));

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(waitForFile(marker)) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForPanel(false));
}

TEST_F(LauncherEndToEndTest, ASecondLaunchBringsTheLauncherOfTheFirstForward)
{
    RunningQuorlin first(m_x, m_home);
    start(first);

    RunningQuorlin second(m_x, m_home);
    ASSERT_TRUE(second.process().waitForFinished(10000));
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(first.waitForPanel(true)) << first.output().toStdString();

    // The panel has the keyboard: typing reaches its field.
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "zz"}));
    EXPECT_FALSE(first.firstRowFor("zz").isNull()) << first.output().toStdString();
}

TEST_F(LauncherEndToEndTest, ShowLauncherArgumentOpensThePanelAfterTheScan)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-launcher"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    EXPECT_TRUE(quorlin.waitForPanel(true, 10000)) << quorlin.output().toStdString();
}

TEST_F(LauncherEndToEndTest, AFreshInstallMovesOffASpaceKeyTheDesktopBinds)
{
    // GNOME's own default binds Super+Space to switching input sources.
    QProcess gsettings;
    gsettings.start("gsettings", {"get", "org.gnome.desktop.wm.keybindings", "switch-input-source"});
    if (!gsettings.waitForFinished(5000) || gsettings.exitCode() != 0 ||
        !gsettings.readAllStandardOutput().contains("<Super>space")) {
        GTEST_SKIP() << "no desktop settings here that bind Super+Space";
    }
    // The program reads GNOME's bindings only under GNOME; the program inherits this name.
    const std::optional<QByteArray> desktop = qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP")
                                                  ? std::optional(qgetenv("XDG_CURRENT_DESKTOP"))
                                                  : std::nullopt;
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    RunningQuorlin quorlin(m_x, m_home, {}, true);
    desktop ? qputenv("XDG_CURRENT_DESKTOP", *desktop) : qunsetenv("XDG_CURRENT_DESKTOP");
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.output().contains("hot key optionSpace")) << quorlin.output().toStdString();

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    QThread::msleep(500);
    EXPECT_FALSE(quorlin.panelVisible());
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "alt+space"}));
    EXPECT_TRUE(quorlin.waitForPanel(true));
}

} // namespace
