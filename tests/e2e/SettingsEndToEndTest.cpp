#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"
#include "Views/Settings/SettingsPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace {

using e2e::RunningQuorlin;
using e2e::screenshotsFolder;
using e2e::waitForFile;

// What the settings window draws cut while it pictures every page in both languages: a control
// outside the pane that holds it (a pane that does not scroll to it), or a text shown short.
QStringList drawnCuts(RunningQuorlin& quorlin)
{
    QStringList cuts;
    const QRegularExpression line(QStringLiteral("Quorlin: settings drawn cut [^\n]*"));
    for (auto matches = line.globalMatch(quorlin.output()); matches.hasNext();) {
        cuts << matches.next().captured(0);
    }
    return cuts;
}

class SettingsEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    bool click(const QPoint& point)
    {
        return runXdotool(m_x.display(), {"mousemove", QString::number(point.x()), QString::number(point.y()),
                                          "click", "1"});
    }

    bool windowNamed(const QString& name)
    {
        return runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", name});
    }

    XvfbSession m_x;
};

TEST_F(SettingsEndToEndTest, EveryPageIsPicturedInBothLanguages)
{
    const QString folder = screenshotsFolder();
    for (const QFileInfo& old : QDir(folder).entryInfoList({"settings-*.png"})) {
        QFile::remove(old.filePath());
    }
    qputenv("QUORLIN_SETTINGS_PICTURES", folder.toUtf8());
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    qunsetenv("QUORLIN_SETTINGS_PICTURES");
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("settings pictures saved", 60000)) << quorlin.output().toStdString();
    for (const char* language : {"ja", "en"}) {
        for (SettingsPage page : SettingsPages::allCases()) {
            const QString path =
                QDir(folder).filePath(QStringLiteral("settings-%1-%2.png").arg(language, toRaw(page)));
            EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
        }
    }
    // At the window's own size nothing is drawn cut on any page, in either language.
    EXPECT_EQ(drawnCuts(quorlin).join('\n').toStdString(), "");
    // The walk switched the language and back: the title followed each time.
    EXPECT_TRUE(quorlin.output().contains("settings window \"Quorlin Settings\""));
    EXPECT_TRUE(windowNamed("Quorlin 設定"));
}

// The settings window opened at start on a screen of the given size under a window manager, every
// page pictured in both languages into the screenshots folder `folderName`.
struct SmallScreenSettings {
    SmallScreenSettings(const QString& screen, const QString& folderName)
        : x({}, screen), windowManager(x, home), folder(screenshotsFolder() + "/" + folderName)
    {}

    void start()
    {
        ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
        ASSERT_TRUE(windowManager.waitUntilRunning()) << "openbox is installed by scripts/setup";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        qputenv("QUORLIN_SETTINGS_PICTURES", folder.toUtf8());
        quorlin = std::make_unique<RunningQuorlin>(x, home, QStringList{"--ui-testing-show-settings"});
        qunsetenv("QUORLIN_SETTINGS_PICTURES");
        ASSERT_TRUE(quorlin->process().waitForStarted(5000));
        ASSERT_TRUE(quorlin->waitForText("settings pictures saved", 60000))
            << quorlin->output().toStdString();
    }

    XvfbSession x;
    TemporaryHome home;
    e2e::WindowManagerSession windowManager;
    QString folder;
    std::unique_ptr<RunningQuorlin> quorlin;
};

// A screen smaller than the window's usual size: the window shrinks to fit it, whole and centred,
// under a window manager, and every page is pictured at that size in both languages.
TEST(SettingsSmallScreenEndToEndTest, TheWindowFitsTheScreenCentred)
{
    SmallScreenSettings screen(QStringLiteral("1000x600x24"), QStringLiteral("small-screen"));
    ASSERT_NO_FATAL_FAILURE(screen.start());
    XvfbSession& x = screen.x;
    RunningQuorlin& quorlin = *screen.quorlin;
    const QString& folder = screen.folder;

    // xwininfo, not xdotool: under a window manager xdotool counts the frame's offset twice.
    const QStringList ids =
        e2e::xdotoolLines(x.display(), {"search", "--onlyvisible", "--name", "Quorlin 設定"});
    ASSERT_EQ(ids.size(), 1);
    QProcess xwininfo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    xwininfo.setProcessEnvironment(env);
    xwininfo.start("xwininfo", {"-id", ids.first()});
    ASSERT_TRUE(xwininfo.waitForFinished(5000));
    const QString info = QString::fromUtf8(xwininfo.readAllStandardOutput());
    const auto value = [&info](const char* label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return line.match(info).captured(1).toInt();
    };
    const QRect window(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                       value("Height"));
    EXPECT_EQ(window.size(), QSize(952, 552)) << info.toStdString();
    // Whole on the screen, title bar included, and centred across (the frame's border aside).
    EXPECT_TRUE(QRect(0, 0, 1000, 600).contains(window.adjusted(0, -value("Relative upper-left Y"), 0, 0)))
        << info.toStdString();
    EXPECT_LE(std::abs(window.x() - (1000 - window.x() - window.width())), 4) << info.toStdString();
    for (const char* language : {"ja", "en"}) {
        const QString path = QDir(folder).filePath(QStringLiteral("settings-%1-settings.png").arg(language));
        EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
    }
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

// An 800 x 600 screen: the window fits it, and on every page in either language each control is
// drawn whole inside its pane, or in one that scrolls to it with a bar; no text is cut short.
// Pictured in both languages.
TEST(SettingsSmallScreenEndToEndTest, OnAnEightHundredScreenNothingIsDrawnCut)
{
    SmallScreenSettings screen(QStringLiteral("800x600x24"), QStringLiteral("screen-800x600"));
    ASSERT_NO_FATAL_FAILURE(screen.start());
    XvfbSession& x = screen.x;
    RunningQuorlin& quorlin = *screen.quorlin;
    const QString& folder = screen.folder;

    EXPECT_EQ(drawnCuts(quorlin).join('\n').toStdString(), "");
    const QStringList ids =
        e2e::xdotoolLines(x.display(), {"search", "--onlyvisible", "--name", "Quorlin 設定"});
    ASSERT_EQ(ids.size(), 1);
    const QString geometry =
        QString::fromUtf8(e2e::xdotoolOutput(x.display(), {"getwindowgeometry", ids.first()}));
    const QRegularExpressionMatch size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(geometry);
    ASSERT_TRUE(size.hasMatch()) << geometry.toStdString();
    EXPECT_LE(size.captured(1).toInt(), 800) << geometry.toStdString();
    EXPECT_LE(size.captured(2).toInt(), 600) << geometry.toStdString();
    for (const char* language : {"ja", "en"}) {
        const QString path = QDir(folder).filePath(QStringLiteral("settings-%1-settings.png").arg(language));
        EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
    }
}

TEST_F(SettingsEndToEndTest, HotKeyLanguageAndLoginItemChangeFromTheWindow)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("settings control settings-hot-key at", 20000))
        << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.output().contains("hot key commandSpace"));
    ASSERT_TRUE(windowNamed("Quorlin 設定"));

    // The hot key: ⌘ Space (Super+Space) to ⌥ Space (Alt+Space), re-grabbed at once.
    ASSERT_TRUE(click(*quorlin.lastControlPosition("settings-hot-key")));
    // Keys for the list just opened: nothing logged says when it has the keyboard.
    QThread::msleep(400);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Down", "Return"}));
    // The choice is taken before the window goes; nothing logged marks it.
    QThread::msleep(600);
    // The settings window goes out of the way so that only the panel can be seen.
    ASSERT_TRUE(runXdotool(m_x.display(), {"search", "--name", "Quorlin 設定", "windowunmap"}));
    ASSERT_TRUE(quorlin.waitForPanel(false));
    // The old hot key is no longer taken: it reaches the window that has the keyboard.
    EXPECT_TRUE(e2e::keysReachAWindowOfTheTest(m_x.display(), "super+space", XCB_MOD_MASK_4));
    EXPECT_FALSE(quorlin.panelVisible());
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "alt+space"}));
    EXPECT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    ASSERT_TRUE(quorlin.waitForPanel(false));
    ASSERT_TRUE(runXdotool(m_x.display(), {"search", "--name", "Quorlin 設定", "windowmap"}));
    // The window mapped again is drawn before it is clicked.
    QThread::msleep(600);

    // The language: the title and the sidebar change at once. The window was just mapped again, and on
    // a loaded machine the X server may hand the first click to it before it is drawn; choosing English
    // twice changes nothing, so the click is repeated until the title follows.
    bool switched = false;
    for (int attempt = 0; attempt < 4 && !switched; ++attempt) {
        ASSERT_TRUE(click(*quorlin.lastControlPosition("settings-language-en")));
        switched = quorlin.waitForText("settings window \"Quorlin Settings\"", 4000);
    }
    EXPECT_TRUE(switched) << quorlin.output().toStdString();
    EXPECT_TRUE(windowNamed("Quorlin Settings"));

    // Launch at login: the autostart entry appears and goes.
    const QString entry = m_home.configHome() + "/autostart/app.quorlin.launcher.desktop";
    const QPoint bar = *quorlin.lastControlPosition("settings-scroll-bar");
    const qsizetype beforeScroll = quorlin.output().size();
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove", QString::number(bar.x()), QString::number(bar.y()),
                                           "click", "--repeat", "60", "--delay", "15", "5"}));
    // The page moves as it scrolls: the places that count are those said with the page at its end,
    // where it moves no further.
    static const QRegularExpression atTheEnd(
        QStringLiteral("settings-scroll-bar at \\d+,\\d+ scrolled (\\d+) of \\1\n"));
    QRegularExpressionMatch scrolled;
    ASSERT_TRUE(e2e::waitUntil([&] {
        quorlin.waitForLine([](const QString&) { return false; }, 50); // reads what the program said
        scrolled = atTheEnd.match(quorlin.output(), beforeScroll);
        return scrolled.hasMatch();
    })) << quorlin.output().mid(beforeScroll).toStdString();
    const qsizetype block =
        quorlin.output().lastIndexOf("settings page settings focus", scrolled.capturedStart());
    ASSERT_TRUE(block >= beforeScroll) << quorlin.output().mid(beforeScroll).toStdString();
    const std::optional<QPoint> launchAtLogin =
        quorlin.lastControlPosition("settings-launch-at-login", block);
    ASSERT_TRUE(launchAtLogin) << quorlin.output().mid(block).toStdString();
    ASSERT_TRUE(click(*launchAtLogin));
    EXPECT_TRUE(waitForFile(entry)) << quorlin.output().toStdString();
    ASSERT_TRUE(click(*quorlin.lastControlPosition("settings-launch-at-login")));
    EXPECT_TRUE(e2e::waitUntil([&] { return !QFileInfo::exists(entry); })) << quorlin.output().toStdString();
}

// The keyboard in a control of the applications page, a click on the files page's row: the page
// opens at its top, its heading and first switch in view, the keyboard on the row clicked.
TEST_F(SettingsEndToEndTest, APageChosenInTheSidebarOpensAtItsTop)
{
    static const QRegularExpression scrolledLine(
        QStringLiteral("settings-scroll-bar at \\d+,\\d+ scrolled (\\d+) of (\\d+)\n"));
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(QLatin1String(language))
                .toUtf8());
        // An application for the applications page to show, with its alias field.
        e2e::installMarkerApplication(m_home, "org.example.Shown", "Shown Marker");
        RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed", 20000)) << quorlin.output().toStdString();
        ASSERT_TRUE(quorlin.waitForText("settings places said", 20000)) << quorlin.output().toStdString();
        qsizetype from = quorlin.output().size();
        ASSERT_TRUE(quorlin.clickControl("settings-sidebar-applications"));
        const std::optional<qsizetype> scanned = e2e::waitForApplicationsScanned(quorlin, from);
        ASSERT_TRUE(scanned) << quorlin.output().mid(from).toStdString();
        // The alias field of the application shown takes the keyboard.
        from = quorlin.output().size();
        ASSERT_TRUE(quorlin.clickControl("alias-field", *scanned));
        ASSERT_TRUE(quorlin.waitForTextAt("focus alias-field", from))
            << quorlin.output().mid(from).toStdString();

        from = quorlin.output().size();
        ASSERT_TRUE(quorlin.clickControl("settings-sidebar-files"));
        const std::optional<qsizetype> page = quorlin.waitForTextAt("settings page files focus", from);
        ASSERT_TRUE(page) << quorlin.output().mid(from).toStdString();
        const std::optional<qsizetype> said = quorlin.waitForTextAt("settings places said", *page);
        ASSERT_TRUE(said);
        const QString block = quorlin.output().mid(*page, *said - *page);
        const QRegularExpressionMatch scrolled = scrolledLine.match(block);
        ASSERT_TRUE(scrolled.hasMatch()) << block.toStdString();
        EXPECT_EQ(scrolled.captured(1), "0") << block.toStdString();
        EXPECT_GT(scrolled.captured(2).toInt(), 0) << "the page is taller than its area";
        EXPECT_TRUE(block.contains("settings page files focus settings-sidebar-files\n"))
            << block.toStdString();
        EXPECT_TRUE(e2e::saveScreen(m_x.display(), screenshotsFolder() + "/settings-files-opened-at-top-" +
                                                       QLatin1String(language) + ".png"));
    }
}

} // namespace
