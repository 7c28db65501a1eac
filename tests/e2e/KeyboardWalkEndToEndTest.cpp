#include "Support/RingPixels.h"
#include "Support/RunningQuorlin.h"
#include "Support/StoredCommand.h"
#include "Support/TabReadingOrder.h"
#include "Support/TemporaryHome.h"
#include "Support/X11Desktop.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

using e2e::RunningQuorlin;

// The program used with the keyboard alone, under a window manager, as a user without a mouse uses it.
class KeyboardWalkEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString();
        ASSERT_TRUE(m_windowManager.waitUntilRunning());
    }

    bool key(const QString& name) { return runXdotool(m_x.display(), {"key", name}); }

    // The shown settings window's id; empty while it is not mapped.
    QByteArray settingsWindow()
    {
        return e2e::xdotoolOutput(m_x.display(), {"search", "--onlyvisible", "--name", "Quorlin 設定"})
            .trimmed();
    }

    // Waits until the program says `text` in what it logged from character `from` of its output on.
    static bool waitForTextFrom(RunningQuorlin& quorlin, const QString& text, qsizetype from,
                                int timeoutMs = 10000)
    {
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired();) {
            if (quorlin.output().indexOf(text, from) >= 0) {
                return true;
            }
            quorlin.waitForLine([](const QString&) { return false; }, 100);
        }
        return quorlin.output().indexOf(text, from) >= 0;
    }

    // The hot key, then the settings command by its name and Return; true once the window is shown.
    bool openSettingsFromLauncher(RunningQuorlin& quorlin)
    {
        return key("super+space") && quorlin.waitForPanel(true) && quorlin.waitForPanelFocus() &&
               e2e::typeText(m_x.display(), "quorlin") && quorlin.firstRowFor("quorlin") == "Quorlinの設定" &&
               key("Return") && waitUntil([&] { return !settingsWindow().isEmpty(); }) && waitUntil([&] {
                   return settingsWindow() == e2e::xdotoolOutput(m_x.display(), {"getwindowfocus"}).trimmed();
               });
    }

    // Presses `keyName` and returns what the program says of the control the keyboard lands on
    // ("<name> <class> shown|hidden"); empty when it says nothing. `said`, when given, is where
    // that line starts in the output.
    QString pressAndReadFocus(RunningQuorlin& quorlin, const QString& keyName, qsizetype* said = nullptr)
    {
        const qsizetype from = quorlin.output().size();
        if (!key(keyName)) {
            return {};
        }
        return focusSaidFrom(quorlin, from, said);
    }

    // Clicks the sidebar's row of `page` and waits until the program has said both the page it shows
    // and the keyboard on that row. The focus line may come after the page's line, and is said once
    // a move: read any sooner, it would be taken for the next key's.
    bool clickSidebarRow(RunningQuorlin& quorlin, const QString& page)
    {
        const qsizetype from = quorlin.output().size();
        const QString row = QStringLiteral("settings-sidebar-") + page;
        return quorlin.clickControl(row) &&
               waitForTextFrom(quorlin, QStringLiteral("settings page %1 focus %2").arg(page, row), from) &&
               waitForTextFrom(quorlin, QStringLiteral("settings focus %1 ").arg(row), from);
    }

    // What the program said first of the control with the keyboard, from character `from` of its
    // output on; empty when it says nothing. `said`, when given, is where that line starts.
    static QString focusSaidFrom(RunningQuorlin& quorlin, qsizetype from, qsizetype* said = nullptr)
    {
        const QString marker = QStringLiteral("Quorlin: settings focus ");
        if (!waitForTextFrom(quorlin, marker, from)) {
            return {};
        }
        const qsizetype line = quorlin.output().indexOf(marker, from);
        if (said) {
            *said = line;
        }
        const qsizetype at = line + marker.size();
        // The line may still be arriving.
        waitForTextFrom(quorlin, QStringLiteral("\n"), at, 2000);
        return quorlin.output().mid(at).section(QLatin1Char('\n'), 0, 0).trimmed();
    }

    // Where the program said the control with the keyboard can be seen on the screen: the place line
    // it says right after the focus line that starts at character `focusLine` of its output. Read
    // from any earlier point, the first place line may be one said before the key, of the control
    // the keyboard left (the program may write the two lines of a focus on either side of the
    // moment a test takes its starting point).
    static std::optional<QRect> keyboardPlace(RunningQuorlin& quorlin, qsizetype focusLine)
    {
        static const QRegularExpression line(
            QStringLiteral("settings keyboard place (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
        if (!waitForTextFrom(quorlin, QStringLiteral("settings keyboard place"), focusLine, 2000)) {
            return std::nullopt;
        }
        const QRegularExpressionMatch match = line.match(quorlin.output().mid(focusLine));
        if (!match.hasMatch()) {
            return std::nullopt;
        }
        return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                     match.captured(4).toInt());
    }

    // Whether the ring around the control with the keyboard shows, judged from a picture of the
    // screen this test takes from the X server, not from what the program says of itself. The
    // picture may come before the server has the program's last paint: it is taken again for up to
    // a second. A miss is kept as ring-missing-<n>.png.
    bool ringOnScreen(RunningQuorlin& quorlin, qsizetype focusLine, const QString& stop)
    {
        const std::optional<QRect> place = keyboardPlace(quorlin, focusLine);
        if (!place) {
            ADD_FAILURE() << "no place said for " << stop.toStdString();
            return false;
        }
        QImage screen;
        int found = 0;
        for (QDeadlineTimer deadline(1000);; QThread::msleep(100)) {
            screen = e2e::grabScreen(m_x.display());
            if (ringShownAround(screen, *place, m_ringColour, &found) || deadline.hasExpired()) {
                break;
            }
        }
        if (ringShownAround(screen, *place, m_ringColour)) {
            m_ringScreen = screen;
            return true;
        }
        static int missed = 0;
        screen.save(QStringLiteral("%1/ring-missing-%2.png").arg(e2e::screenshotsFolder()).arg(++missed));
        ADD_FAILURE() << "no ring on screen around " << stop.toStdString() << " at " << place->x() << ","
                      << place->y() << " " << place->width() << "x" << place->height() << ": " << found
                      << " ring pixels (ring-missing-" << missed << ".png)";
        return false;
    }

    // A picture of the screen once it shows the ring around the control the program last said has
    // the keyboard: the program says so once it has painted the ring, and the X server has that
    // paint once the ring can be seen on the screen.
    void pictureRing(RunningQuorlin& quorlin, const QString& path)
    {
        const qsizetype said = quorlin.output().lastIndexOf(QStringLiteral("Quorlin: settings focus "));
        if (said >= 0 && ringOnScreen(quorlin, said, path)) {
            EXPECT_TRUE(m_ringScreen.save(path)) << path.toStdString();
        }
    }

    // Presses `keyName` like pressAndReadFocus, and judges the ring where the keyboard lands from the
    // screen.
    QString pressAndSeeRing(RunningQuorlin& quorlin, const QString& keyName)
    {
        qsizetype said = 0;
        const QString stop = pressAndReadFocus(quorlin, keyName, &said);
        if (!stop.isEmpty()) {
            ringOnScreen(quorlin, said, keyName + " to " + stop);
        }
        return stop;
    }

    // Presses Tab, each stop's ring judged from the screen, until the keyboard is on a control whose
    // name starts with `prefix`; returns what the program said of it.
    QString tabToSeeingRings(RunningQuorlin& quorlin, const QString& prefix)
    {
        for (int press = 0; press < 60; ++press) {
            const QString stop = pressAndSeeRing(quorlin, QStringLiteral("Tab"));
            if (stop.startsWith(prefix) || stop.isEmpty()) {
                return stop;
            }
        }
        ADD_FAILURE() << "Tab never reached " << prefix.toStdString();
        return {};
    }

    // Walks Tab from the sidebar's row through the page until the row has the keyboard again; every
    // control on the way must show that it has it. Returns the stops.
    // A stop that is a list or a scrolling area, which the toolkit draws no focus for, is pictured
    // as "<picturePrefix>-<page>-<n>.png".
    QStringList walkPage(RunningQuorlin& quorlin, const QString& row, const QString& picturePrefix = {})
    {
        static const QStringList pictured = {" QListView ", " QListWidget ", " QScrollArea ",
                                             " KeyCombinationRecorder "};
        QStringList stops;
        int pictures = 0;
        for (int press = 0; press < 60; ++press) {
            const QString stop = pressAndSeeRing(quorlin, QStringLiteral("Tab"));
            EXPECT_FALSE(stop.isEmpty()) << stops.join('\n').toStdString();
            if (stop.isEmpty() || stop.startsWith(row + ' ')) {
                return stops;
            }
            EXPECT_TRUE(stop.endsWith(QStringLiteral(" shown"))) << stop.toStdString();
            stops.append(stop);
            if (!picturePrefix.isEmpty() &&
                std::any_of(pictured.cbegin(), pictured.cend(),
                            [&](const QString& kind) { return stop.contains(kind); })) {
                pictureRing(quorlin, QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(e2e::screenshotsFolder(), picturePrefix, row.section('-', 2),
                                              QString::number(++pictures)));
            }
        }
        ADD_FAILURE() << "Tab never came back to " << row.toStdString();
        return stops;
    }

    // Presses Tab until the keyboard is on a control whose name starts with `prefix`; returns what
    // the program said of it, empty when Tab never got there.
    QString tabTo(RunningQuorlin& quorlin, const QString& prefix)
    {
        QStringList stops;
        for (int press = 0; press < 60; ++press) {
            const QString stop = pressAndReadFocus(quorlin, QStringLiteral("Tab"));
            if (stop.startsWith(prefix)) {
                return stop;
            }
            stops.append(stop);
        }
        ADD_FAILURE() << "Tab never reached " << prefix.toStdString() << ":\n"
                      << stops.join('\n').toStdString();
        return {};
    }

    // Starts the program with its settings window open and the keyboard on the sidebar's row.
    // The dark desktop's walk of the tests below, in `language`.
    void walkInTheDark(const QString& language)
    {
        m_home.writeFile(".config/kdeglobals",
                         "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
                         "[Colors:Window]\nBackgroundNormal=32,35,38\nForegroundNormal=239,240,241\n"
                         "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=239,240,241\n"
                         "BackgroundAlternate=35,38,41\n"
                         "[Colors:Selection]\nBackgroundNormal=61,174,233\n"
                         "ForegroundNormal=252,252,252\n");
        // Read by the program as it starts; put back once it runs.
        struct DarkDesktop {
            explicit DarkDesktop(const QString& config)
            {
                qputenv("QT_QPA_PLATFORMTHEME", "kde");
                qputenv("KDE_SESSION_VERSION", "5");
                qputenv("KDEHOME", config.toLocal8Bit());
            }
            ~DarkDesktop()
            {
                for (const char* name : {"QT_QPA_PLATFORMTHEME", "KDE_SESSION_VERSION", "KDEHOME"}) {
                    qunsetenv(name);
                }
            }
        };
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(language)
                .toUtf8());
        std::optional<DarkDesktop> dark(std::in_place, m_home.configHome());
        RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
        dark.reset();
        m_ringColour = QColor(64, 153, 255); // QuorlinVisualTheme::focusRing in the dark appearance
        ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();

        EXPECT_TRUE(pressAndSeeRing(quorlin, "Up").startsWith("settings-sidebar-guide "));
        EXPECT_TRUE(pressAndSeeRing(quorlin, "Down").startsWith("settings-sidebar-settings "));
        ASSERT_TRUE(tabToSeeingRings(quorlin, "settings-category-basic ").endsWith(" shown"));
        EXPECT_TRUE(pressAndSeeRing(quorlin, "Right").startsWith("settings-category-history "));
        EXPECT_TRUE(pressAndSeeRing(quorlin, "space").startsWith("settings-category-history "));
        pictureRing(quorlin,
                    e2e::screenshotsFolder() + "/settings-tab-switched-focus-" + language + "-dark.png");

        // Shift+Tab back to the row, then to the scheduling page and round it.
        for (int press = 0;
             press < 60 && !pressAndReadFocus(quorlin, "shift+Tab").startsWith("settings-sidebar-");
             ++press) {
        }
        EXPECT_TRUE(pressAndSeeRing(quorlin, "Home").startsWith("settings-sidebar-scheduling "));
        // The ring on the page's first control, pictured; then back to the row for the walk.
        EXPECT_FALSE(pressAndSeeRing(quorlin, "Tab").startsWith("settings-sidebar-"));
        pictureRing(quorlin,
                    e2e::screenshotsFolder() + "/settings-scheduling-focus-" + language + "-dark.png");
        EXPECT_TRUE(pressAndReadFocus(quorlin, "shift+Tab").startsWith("settings-sidebar-scheduling "));
        EXPECT_GE(walkPage(quorlin, QStringLiteral("settings-sidebar-scheduling"),
                           "focus-stop-" + language + "-dark")
                      .size(),
                  5);
    }

    // Starts the program with its settings window open and the keyboard on the sidebar's row: the
    // program says so, and the window manager has given the window the keys.
    bool startWithSettings(RunningQuorlin& quorlin)
    {
        return quorlin.process().waitForStarted(5000) &&
               quorlin.waitForText("settings focus settings-sidebar-settings SettingsSidebarRow shown",
                                   20000) &&
               waitUntil([&] {
                   const QString focused = QString::fromUtf8(
                       e2e::xdotoolOutput(m_x.display(), {"getwindowfocus", "getwindowname"}).trimmed());
                   return focused == QStringLiteral("Quorlin 設定") ||
                          focused == QStringLiteral("Quorlin Settings");
               });
    }

    // The focus rings pictured in one language: a tool button, the tab switched, the websites'
    // fetch-all button and a call word's ×.
    void pictureFocusRings(const QString& language)
    {
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(language)
                .toUtf8());
        RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
        ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
        const auto picture = [&](const QString& name) {
            pictureRing(quorlin,
                        QStringLiteral("%1/focus-%2-%3.png").arg(e2e::screenshotsFolder(), name, language));
        };
        ASSERT_TRUE(tabTo(quorlin, "settings-rule-").endsWith(" shown"));
        picture("tool-button");
        ASSERT_TRUE(key("shift+Tab"));
        // From the sidebar into a page scrolled down: the page scrolls to the control.
        ASSERT_TRUE(tabTo(quorlin, "settings-category-basic ").endsWith(" shown"));
        ASSERT_TRUE(pressAndSeeRing(quorlin, "Right").startsWith("settings-category-history "));
        ASSERT_TRUE(
            pressAndSeeRing(quorlin, "space").startsWith("settings-category-history QPushButton shown"));
        picture("settings-tab-switched");

        ASSERT_TRUE(clickSidebarRow(quorlin, "websites"));
        ASSERT_TRUE(tabTo(quorlin, "website-fetch-all-icons ").endsWith(" shown"));
        picture("bulk-fetch");

        ASSERT_TRUE(clickSidebarRow(quorlin, "scheduling"));
        ASSERT_TRUE(tabTo(quorlin, "callWordRemove-").endsWith(" shown"));
        picture("call-word-remove");
    }

    // Walks Tab from the sidebar's row through the page back to the row, and gives each step that
    // goes against the order on screen, as "<control> at <place> after <control> at <place>". Places
    // are compared within one scrolling part: a bar fixed below a scrolling area is seen after it.
    QStringList stepsAgainstTheOrderSeen(RunningQuorlin& quorlin, const QString& row)
    {
        static const QRegularExpression placeLine(QStringLiteral(
            "settings focused control (\\S+) lies at (-?\\d+),(-?\\d+) (\\d+)x(\\d+) in (\\S+)"));
        QStringList wrong;
        std::optional<std::pair<QString, QRect>> previous;
        QString previousPart;
        for (int press = 0; press < 60; ++press) {
            const qsizetype from = quorlin.output().size();
            const QString stop = pressAndReadFocus(quorlin, QStringLiteral("Tab"));
            if (stop.isEmpty() || stop.startsWith(row + ' ')) {
                return wrong;
            }
            const QString name = stop.section(' ', 0, 0);
            QRegularExpressionMatch match;
            waitUntil(
                [&] {
                    match = placeLine.match(quorlin.output(), from);
                    quorlin.waitForLine([](const QString&) { return false; }, 50);
                    return match.hasMatch();
                },
                3000);
            if (!match.hasMatch() || match.captured(1) != name) {
                continue; // outside the page: the save bar of a page that scrolls
            }
            const QRect place(match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt(),
                              match.captured(5).toInt());
            // A pane to the right is entered from its top, above the control before.
            const bool paneBeside = previous && place.left() >= previous->second.right();
            if (previous && !paneBeside && match.captured(6) == previousPart &&
                !TabReadingOrder::follows(previous->second, place)) {
                const auto said = [](const QString& control, const QRect& at) {
                    return QStringLiteral("%1 at %2,%3").arg(control).arg(at.x()).arg(at.y());
                };
                wrong << said(name, place) + QStringLiteral(" after ") +
                             said(previous->first, previous->second);
            }
            previous = std::pair(name, place);
            previousPart = match.captured(6);
        }
        ADD_FAILURE() << "Tab never came back to " << row.toStdString();
        return wrong;
    }

    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(50)) {
            if (condition()) {
                return true;
            }
        }
        return condition();
    }

    XvfbSession m_x;
    e2e::WindowManagerSession m_windowManager{m_x, m_home};
    // The program's focus ring in the light appearance (QuorlinVisualTheme::focusRing).
    QColor m_ringColour{0, 102, 255};
    // The screen as last seen with the ring shown.
    QImage m_ringScreen;
};

TEST_F(KeyboardWalkEndToEndTest, HotKeySettingsCommandAPageByArrowsAndEscapeCloses)
{
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed", 30000)) << quorlin.output().toStdString();

    // The hot key, then the settings command by its name.
    ASSERT_TRUE(key("super+space"));
    ASSERT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(e2e::typeText(m_x.display(), "quorlin"));
    ASSERT_EQ(quorlin.firstRowFor("quorlin"), "Quorlinの設定") << quorlin.output().toStdString();
    ASSERT_TRUE(key("Return"));

    // The window comes up with the keyboard in it, on the sidebar's row of the page it shows.
    ASSERT_TRUE(waitUntil([&] { return !settingsWindow().isEmpty(); })) << quorlin.output().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return settingsWindow() == e2e::xdotoolOutput(m_x.display(), {"getwindowfocus"}).trimmed();
    })) << "the settings window has the keyboard";
    ASSERT_TRUE(quorlin.waitForText("settings page settings focus settings-sidebar-settings"))
        << quorlin.output().toStdString();

    // Two rows up: the guide, then the dock page, each shown as the arrow reaches it.
    ASSERT_TRUE(key("Up"));
    ASSERT_TRUE(quorlin.waitForText("settings page guide focus settings-sidebar-guide"))
        << quorlin.output().toStdString();
    ASSERT_TRUE(key("Up"));
    ASSERT_TRUE(quorlin.waitForText("settings page dock focus settings-sidebar-dock"))
        << quorlin.output().toStdString();

    // The sidebar is one Tab stop: Tab goes into the page, Shift+Tab comes back to its row.
    const QString onRow = QStringLiteral("settings page dock focus settings-sidebar-dock");
    const qsizetype rowSeen = quorlin.output().count(onRow);
    ASSERT_TRUE(key("Tab"));
    const QString onPage = QStringLiteral("settings page dock focus ");
    ASSERT_TRUE(quorlin.waitForLine([&](const QString& line) {
        const QString focus = line.section(onPage, 1);
        return line.contains(onPage) && !focus.startsWith(QStringLiteral("settings-sidebar")) &&
               focus != QStringLiteral("-");
    })) << quorlin.output().toStdString();
    ASSERT_TRUE(key("shift+Tab"));
    ASSERT_TRUE(waitUntil([&] {
        quorlin.waitForLine([](const QString&) { return false; }, 100); // reads what the program said
        return quorlin.output().count(onRow) > rowSeen;
    })) << quorlin.output().toStdString();

    // Escape puts the window away; the program runs on and answers the hot key again.
    ASSERT_TRUE(key("Escape"));
    EXPECT_TRUE(waitUntil([&] { return settingsWindow().isEmpty(); })) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
    ASSERT_TRUE(key("super+space"));
    EXPECT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

// Each opening of the window puts the keyboard on the shown page's row of the sidebar, where the
// arrows go from page to page: after the first-run tutorial, and after a page's own control had it.
TEST_F(KeyboardWalkEndToEndTest, EveryOpeningPutsTheKeyboardOnTheSidebarRow)
{
    RunningQuorlin quorlin(m_x, m_home, {}, false, true);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("first-run tutorial shown", 30000)) << quorlin.output().toStdString();
    // The program says the sheet is shown once it asked for it; the window manager may map it a
    // little later.
    ASSERT_TRUE(waitUntil([&] {
        return runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", "Quorlin QUICK START",
                                          "windowfocus", "--sync"});
    }));
    // Through the steps to "使ってみる", which finishes and opens the launcher. Each key shows the
    // next step, its main button given the keyboard, while it is handled: the keys go in one go.
    ASSERT_TRUE(runXdotool(m_x.display(),
                           {"key", "Return", "Return", "Return", "Return", "Return", "Return", "space"}));
    ASSERT_TRUE(quorlin.waitForText("first-run tutorial finished")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().toStdString();
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(quorlin.waitForPanel(false));

    qsizetype from = quorlin.output().size();
    ASSERT_TRUE(openSettingsFromLauncher(quorlin)) << quorlin.output().toStdString();
    EXPECT_TRUE(
        waitForTextFrom(quorlin, "settings focus settings-sidebar-settings SettingsSidebarRow shown", from))
        << quorlin.output().mid(from).toStdString();
    ASSERT_TRUE(key("Up"));
    ASSERT_TRUE(waitForTextFrom(quorlin, "settings page guide focus settings-sidebar-guide", from))
        << quorlin.output().mid(from).toStdString();
    ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(waitForTextFrom(quorlin, "settings page settings focus settings-sidebar-settings", from))
        << quorlin.output().mid(from).toStdString();

    // Into the page: three Tabs reach the hot-key picker. Escape puts the window away with it there.
    from = quorlin.output().size();
    for (int press = 0; press < 3; ++press) {
        ASSERT_FALSE(pressAndReadFocus(quorlin, "Tab").isEmpty()) << quorlin.output().mid(from).toStdString();
    }
    ASSERT_TRUE(waitForTextFrom(quorlin, "settings page settings focus settings-hot-key", from))
        << quorlin.output().mid(from).toStdString();
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(waitUntil([&] { return settingsWindow().isEmpty(); }));

    // Opened again: on the row, and Up goes to the page above rather than changing the picker.
    from = quorlin.output().size();
    ASSERT_TRUE(openSettingsFromLauncher(quorlin)) << quorlin.output().toStdString();
    EXPECT_TRUE(waitForTextFrom(quorlin, "settings page settings focus settings-sidebar-settings", from))
        << quorlin.output().mid(from).toStdString();
    ASSERT_TRUE(key("Up"));
    EXPECT_TRUE(waitForTextFrom(quorlin, "settings page guide focus settings-sidebar-guide", from))
        << quorlin.output().mid(from).toStdString();

    // The window as it opens, the focused row drawn, in both languages.
    pictureRing(quorlin, e2e::screenshotsFolder() + "/settings-opened-focus-ja.png");
}

// Every Tab stop of a page, the command builder's included, shows that it has the keyboard.
TEST_F(KeyboardWalkEndToEndTest, EveryTabStopShowsItsFocus)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    // The last line said of the first focus, so that the walk reads only what its keys bring.
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    // The page the window opens on, then from the bottom row up, page by page: each one walked
    // round to its row.
    EXPECT_GE(walkPage(quorlin, QStringLiteral("settings-sidebar-settings"), "focus-stop-ja").size(), 2);
    const QStringList pages = {"guide",   "dock",     "dashboard",    "files",     "commands",
                               "hotkeys", "websites", "applications", "scheduling"};
    for (const QString& page : pages) {
        const QString row = QStringLiteral("settings-sidebar-") + page;
        ASSERT_TRUE(pressAndSeeRing(quorlin, QStringLiteral("Up")).startsWith(row + ' '))
            << quorlin.output().right(3000).toStdString();
        const QStringList stops = walkPage(quorlin, row, "focus-stop-ja");
        EXPECT_GE(stops.size(), 2) << page.toStdString();
    }
}

// The same in English, for the pictures: the window as it opens, and the builder's list and canvas
// with the keyboard on them.
TEST_F(KeyboardWalkEndToEndTest, TheOpeningAndTheBuilderStopsInEnglish)
{
    m_home.writeFile(".config/Quorlin/preferences.json",
                     R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "en"}}})");
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    pictureRing(quorlin, e2e::screenshotsFolder() + "/settings-opened-focus-en.png");
    for (const char* row : {"guide", "dock", "dashboard", "files", "commands"}) {
        ASSERT_TRUE(pressAndReadFocus(quorlin, QStringLiteral("Up"))
                        .startsWith(QStringLiteral("settings-sidebar-") + row))
            << quorlin.output().right(3000).toStdString();
    }
    EXPECT_GE(walkPage(quorlin, QStringLiteral("settings-sidebar-commands"), "focus-stop-en").size(), 5);
}

// A page built again under the keyboard (its category tab, the language) keeps the keyboard on the
// same control, where Ctrl+W still reaches the window.
TEST_F(KeyboardWalkEndToEndTest, APageBuiltAgainUnderTheKeyboardKeepsIt)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();

    // The tabs are one Tab stop; an arrow goes to the other, Space shows it.
    ASSERT_TRUE(tabTo(quorlin, "settings-category-basic ").endsWith(" shown"));
    EXPECT_TRUE(pressAndReadFocus(quorlin, "Right").startsWith("settings-category-history "))
        << quorlin.output().right(3000).toStdString();
    EXPECT_TRUE(pressAndReadFocus(quorlin, "space").startsWith("settings-category-history QPushButton shown"))
        << quorlin.output().right(3000).toStdString();
    EXPECT_TRUE(quorlin.waitForText("settings page settings focus settings-category-history"));
    pictureRing(quorlin, e2e::screenshotsFolder() + "/settings-tab-switched-focus-ja.png");

    // Back to the basic tab, then English chosen from the keyboard.
    ASSERT_TRUE(tabTo(quorlin, "settings-category-history ").endsWith(" shown"));
    EXPECT_TRUE(pressAndReadFocus(quorlin, "Left").startsWith("settings-category-basic "));
    EXPECT_TRUE(pressAndReadFocus(quorlin, "space").startsWith("settings-category-basic QPushButton shown"))
        << quorlin.output().right(3000).toStdString();
    ASSERT_TRUE(tabTo(quorlin, "settings-language-ja ").endsWith(" shown"));
    EXPECT_TRUE(pressAndReadFocus(quorlin, "Right").startsWith("settings-language-en "));
    EXPECT_TRUE(pressAndReadFocus(quorlin, "space").startsWith("settings-language-en QPushButton shown"))
        << quorlin.output().right(3000).toStdString();
    pictureRing(quorlin, e2e::screenshotsFolder() + "/settings-language-switched-focus-en.png");

    // Ctrl+W still reaches the window.
    const QByteArray window = e2e::xdotoolOutput(m_x.display(), {"getwindowfocus"}).trimmed();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(key("ctrl+w"));
    EXPECT_TRUE(waitUntil([&] {
        return e2e::xdotoolOutput(m_x.display(), {"search", "--onlyvisible", "--name", "Quorlin"})
                   .trimmed()
                   .split('\n')
                   .indexOf(window) < 0;
    })) << quorlin.output().right(3000).toStdString();
}

// Removing a call word with its × from the keyboard leaves the keyboard on the next word's ×, and on
// the section's field when it was the only word: the arrows then do nothing to the page, rather than
// carrying the unsaved edit off to another page, and Space removes no word of another section.
TEST_F(KeyboardWalkEndToEndTest, ACallWordRemovedFromTheKeyboardLeavesItOnThePage)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    ASSERT_TRUE(pressAndReadFocus(quorlin, "Home").startsWith("settings-sidebar-scheduling "));

    // The first × is the calendar's only word's: its field takes the keyboard.
    const QString first = tabTo(quorlin, "callWordRemove-");
    ASSERT_TRUE(first.startsWith("callWordRemove-c QPushButton shown")) << first.toStdString();
    pictureRing(quorlin, e2e::screenshotsFolder() + "/call-word-remove-focus-ja.png");
    const QString field = pressAndReadFocus(quorlin, "space");
    EXPECT_TRUE(field.startsWith("call-word-field-calendar QLineEdit shown")) << field.toStdString();

    // The reminders' first word: the next word's × takes the keyboard.
    ASSERT_TRUE(tabTo(quorlin, "callWordRemove-r ").endsWith(" shown"))
        << quorlin.output().right(3000).toStdString();
    const QString next = pressAndReadFocus(quorlin, "space");
    EXPECT_TRUE(next.startsWith("callWordRemove-t QPushButton shown")) << next.toStdString();

    // Down leaves the keyboard among the section's controls, never off the page: a focus is said
    // for the Shift+Tab sent after it, and once the window has been still after that, the page said
    // is this one, the keyboard on a call word's control.
    const qsizetype from = quorlin.output().size();
    ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(key("shift+Tab"));
    qsizetype focusLine = -1;
    ASSERT_FALSE(focusSaidFrom(quorlin, from, &focusLine).isEmpty())
        << quorlin.output().mid(from).toStdString();
    const std::optional<qsizetype> still = quorlin.waitForTextAt("settings places said", focusLine);
    ASSERT_TRUE(still) << quorlin.output().mid(from).toStdString();
    const QString said = quorlin.output().mid(from, *still - from);
    const QString lastPage =
        said.mid(said.lastIndexOf(QRegularExpression("settings page [a-z]+ focus "))).section('\n', 0, 0);
    EXPECT_TRUE(lastPage.contains(
        QRegularExpression("^settings page scheduling focus (callWordRemove-|call-word-field-)")))
        << said.toStdString();
    EXPECT_FALSE(said.contains("settings focus settings-sidebar")) << said.toStdString();
    EXPECT_FALSE(said.contains("settings page applications")) << said.toStdString();
}

// Removing a call word with a click leaves the keyboard in the section's field, its ring shown: the
// next key types there rather than pressing the next word's ×.
TEST_F(KeyboardWalkEndToEndTest, ACallWordRemovedByAClickLeavesTheKeyboardInItsField)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    ASSERT_TRUE(clickSidebarRow(quorlin, "scheduling")) << quorlin.output().right(3000).toStdString();
    // The reminders' words may lie below the page's first view: the keyboard brings them into it.
    qsizetype from = quorlin.output().size();
    ASSERT_TRUE(tabTo(quorlin, "callWordRemove-r ").endsWith(" shown"));
    const qsizetype seen = from;
    from = quorlin.output().size();
    ASSERT_TRUE(quorlin.clickControl("callWordRemove-t", seen)) << quorlin.output().right(3000).toStdString();
    EXPECT_TRUE(waitForTextFrom(quorlin, "settings focus call-word-field-reminder QLineEdit shown", from))
        << quorlin.output().mid(from).toStdString();
    pictureRing(quorlin, e2e::screenshotsFolder() + "/call-word-removed-by-click-focus-ja.png");
    // Space goes into the field and moves nothing: the first focus said after it is the next key's,
    // Shift+Tab to the word before, still there, its × just before the field.
    from = quorlin.output().size();
    ASSERT_TRUE(key("space"));
    ASSERT_TRUE(key("shift+Tab"));
    EXPECT_TRUE(focusSaidFrom(quorlin, from).startsWith("callWordRemove-todo QPushButton shown"))
        << quorlin.output().mid(from).toStdString();
}

// On each page's first opening, Tab goes through the controls in the order they are seen: down the
// page and along a line from left to right, into the pane beside only from its top.
TEST_F(KeyboardWalkEndToEndTest, TabFollowsTheOrderOnScreenOnEachPagesFirstOpening)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    const QStringList pages = {"settings", "guide",   "dock",     "dashboard",    "files",
                               "commands", "hotkeys", "websites", "applications", "scheduling"};
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString row = QStringLiteral("settings-sidebar-") + page;
        if (page != pages.first()) {
            ASSERT_TRUE(pressAndReadFocus(quorlin, QStringLiteral("Up")).startsWith(row + ' '))
                << quorlin.output().right(3000).toStdString();
        }
        const QStringList wrong = stepsAgainstTheOrderSeen(quorlin, row);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
}

// A click on a sidebar row takes the keyboard there: the arrows go on from the row clicked.
TEST_F(KeyboardWalkEndToEndTest, AClickedSidebarRowTakesTheKeyboard)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    ASSERT_TRUE(clickSidebarRow(quorlin, "websites")) << quorlin.output().right(3000).toStdString();
    EXPECT_TRUE(pressAndReadFocus(quorlin, "Up").startsWith("settings-sidebar-applications "))
        << quorlin.output().right(3000).toStdString();
}

// F2 renames the command in the builder's list; Return leaves the keyboard on the list, where Up
// moves in the list instead of changing the settings page.
TEST_F(KeyboardWalkEndToEndTest, RenamingEndsWithTheKeyboardOnTheList)
{
    ASSERT_TRUE(storeOnlyCommand(m_home.dataFolder(), "user.memo", "メモを開く",
                                 {{WorkflowStep::Kind::copyText, "hello"}}));
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    for (const char* row : {"guide", "dock", "dashboard", "files", "commands"}) {
        ASSERT_TRUE(pressAndReadFocus(quorlin, "Up").startsWith(QStringLiteral("settings-sidebar-") + row));
    }
    ASSERT_TRUE(tabTo(quorlin, "- QListView").endsWith(" shown"))
        << quorlin.output().right(3000).toStdString();
    EXPECT_TRUE(pressAndReadFocus(quorlin, "F2").startsWith("renameField QLineEdit shown"))
        << quorlin.output().right(3000).toStdString();
    // The list's rename field shows no ring of the program's own to wait for: the picture follows a
    // short pause, as the X server may not have the field's first paint yet.
    QThread::msleep(200);
    e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/builder-rename-focus-ja.png");
    ASSERT_TRUE(e2e::typeText(m_x.display(), "renamed"));
    const QString after = pressAndReadFocus(quorlin, "Return");
    EXPECT_TRUE(after.startsWith("- QListView")) << after.toStdString();
    EXPECT_TRUE(after.endsWith(" shown")) << after.toStdString();
    // Up moves in the list, not to another page: the first focus said after it is the next key's,
    // Shift+Tab from the list, still on this page.
    const qsizetype from = quorlin.output().size();
    ASSERT_TRUE(key("Up"));
    ASSERT_TRUE(key("shift+Tab"));
    const QString back = focusSaidFrom(quorlin, from);
    EXPECT_FALSE(back.isEmpty()) << quorlin.output().mid(from).toStdString();
    EXPECT_FALSE(back.startsWith("settings-sidebar-hotkeys")) << quorlin.output().mid(from).toStdString();
    EXPECT_FALSE(quorlin.output().mid(from).contains("settings focus settings-sidebar-hotkeys"))
        << quorlin.output().mid(from).toStdString();
    EXPECT_TRUE(waitUntil([&] {
        WorkflowStore store(m_home.dataFolder());
        return !store.workflows().isEmpty() && store.workflows().first().name == "renamed";
    })) << quorlin.output().right(3000).toStdString();
}

// Pictures of controls with the keyboard on them, reached by Tab: a call word's ×, the websites'
// bulk icon fetch, a tool button, and the settings page after its tab was switched; in both languages.
TEST_F(KeyboardWalkEndToEndTest, PicturesOfTheFocusRingsInJapanese)
{
    pictureFocusRings(QStringLiteral("ja"));
}

TEST_F(KeyboardWalkEndToEndTest, PicturesOfTheFocusRingsInEnglish)
{
    pictureFocusRings(QStringLiteral("en"));
}

// "Quorlinの設定" chosen from the launcher while the window is open, with the keyboard on a page's
// control: the keyboard goes to the sidebar's row, as an opening puts it.
TEST_F(KeyboardWalkEndToEndTest, ChoosingTheWindowAgainPutsTheKeyboardOnTheRow)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(startWithSettings(quorlin)) << quorlin.output().toStdString();
    ASSERT_TRUE(tabTo(quorlin, "settings-category-basic ").endsWith(" shown"));
    ASSERT_TRUE(key("super+space"));
    ASSERT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().right(3000).toStdString();
    // Both windows are the program's: the keyboard is in the panel once the window with it is one
    // of the program's, and not the settings window.
    ASSERT_TRUE(waitUntil([&] {
        const QByteArray focus = e2e::xdotoolOutput(m_x.display(), {"getwindowfocus"}).trimmed();
        const QList<QByteArray> shown =
            e2e::xdotoolOutput(m_x.display(), {"search", "--onlyvisible", "--class", "Quorlin"}).split('\n');
        return !focus.isEmpty() && focus != settingsWindow() && shown.contains(focus);
    })) << "the panel has the keyboard";
    ASSERT_TRUE(e2e::typeText(m_x.display(), "quorlin"));
    ASSERT_EQ(quorlin.firstRowFor("quorlin"), "Quorlinの設定") << quorlin.output().right(3000).toStdString();
    const qsizetype from = quorlin.output().size();
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(waitForTextFrom(quorlin, "settings page settings focus settings-sidebar-settings", from))
        << quorlin.output().mid(from).toStdString();
    EXPECT_TRUE(pressAndReadFocus(quorlin, "Up").startsWith("settings-sidebar-guide "))
        << quorlin.output().mid(from).toStdString();
}

// The program under a desktop set to a dark colour scheme (a KDE one, which Qt reads itself): the
// ring shows on the screen in the dark appearance for every stop, reached by the sidebar's arrows,
// Tab, Space on a tab (the chosen one is filled) and through the scheduling page, whose own
// scrolling area brings each control into view. Each language gets a desktop of its own, as at a
// user's first start.
TEST_F(KeyboardWalkEndToEndTest, InTheDarkTheRingShowsForArrowsTabAndSpace)
{
    walkInTheDark(QStringLiteral("ja"));
}

TEST_F(KeyboardWalkEndToEndTest, InTheDarkTheRingShowsInEnglishToo)
{
    walkInTheDark(QStringLiteral("en"));
}

} // namespace
