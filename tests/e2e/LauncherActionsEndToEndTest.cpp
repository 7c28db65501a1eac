#include "Core/QuickCommandJson.h"
#include "Platform/DataFile.h"
#include "Services/QuickCommandStore.h"
#include "Services/WorkflowStore.h"
#include "Support/ArgumentRecorder.h"
#include "Support/RunningQuorlin.h"
#include "Support/StoredCommand.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

using e2e::RunningQuorlin;

class LauncherActionsEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    void openPanel(RunningQuorlin& quorlin)
    {
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    }

    XvfbSession m_x;
};

// Kanji typed on real keys reach the starter search command, and the address carries them encoded
// as UTF-8.
TEST_F(LauncherActionsEndToEndTest, AKanjiSearchOpensTheAddressWithTheWordEncoded)
{
    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);
    WorkflowStore(m_home.dataFolder()).installInitialCommandsIfNeeded();

    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    ASSERT_TRUE(e2e::typeText(m_x.display(), "g 猫"));
    EXPECT_EQ(quorlin.firstRowFor("g 猫"), "Google検索") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    const QString address = browser.recorded().trimmed();
    EXPECT_TRUE(address.startsWith("https://www.google.com/search")) << address.toStdString();
    EXPECT_TRUE(address.contains("%E7%8C%AB")) << address.toStdString() << quorlin.output().toStdString();
}

// Typing goes on while the file search walks a large tree: every key reaches the field, and the file
// deep in the tree still turns up.
TEST_F(LauncherActionsEndToEndTest, KeysTypedDuringALongFileWalkAllArrive)
{
    for (int folder = 0; folder < 150; ++folder) {
        const QString path = QStringLiteral("Documents/archive/box-%1/").arg(folder);
        for (int file = 0; file < 80; ++file) {
            m_home.writeFile(path + QStringLiteral("note-%1.txt").arg(file), "x");
        }
    }
    m_home.writeFile("Documents/archive/box-149/zebra-minutes.txt", "notes");
    m_home.writeFile(".config/Quorlin/preferences.json",
                     R"({"schemaVersion": 1, "values": {"fileSearchEnabled": {"bool": true}}})");

    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    // The first keys start walks that the later ones replace while they run.
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "40", "zebra-minutes"}));
    EXPECT_FALSE(quorlin.firstRowFor("zebra-minutes").isNull()) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForLine(
        [](const QString& line) {
            return line.contains("launcher rows for \"zebra-minutes\"") && line.contains("zebra-minutes.txt");
        },
        20000))
        << quorlin.output().toStdString();
}

// A click on a kind chip under the field narrows the list the user sees: with web pages and
// applications shown, switching "Web" off leaves the application alone.
TEST_F(LauncherActionsEndToEndTest, ClickingAKindChipNarrowsTheListToTheOtherKind)
{
    m_home.writeFile(".local/share/applications/canvas-painter.desktop",
                     "[Desktop Entry]\nType=Application\nName=Canvas Painter\nExec=/usr/bin/true\n");
    m_home.writeFile(".config/Quorlin/preferences.json", R"({"schemaVersion": 1, "values": {
        "launcherKindFilter": {"list": [{"string": "website"}, {"string": "application"}]}}})");
    const QString prefix = QStringLiteral("Quorlin: launcher rows for \"canva\": ");
    const auto rowsWhere = [&](RunningQuorlin& quorlin,
                               const std::function<bool(const QStringList&)>& accept) {
        return quorlin.waitForLine([&](const QString& line) {
            return line.startsWith(prefix) && accept(line.mid(prefix.size()).split(QStringLiteral(" | ")));
        });
    };

    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "canva"}));
    ASSERT_TRUE(rowsWhere(quorlin, [](const QStringList& rows) {
        return rows.contains("Canva") && rows.contains("Canvas Painter");
    })) << quorlin.output().toStdString();

    // The kind chips start at the bar's left inset, "Web" first; the bar lies under the 66-pixel
    // search row.
    const QRect panel = quorlin.panelFrame();
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove", QString::number(panel.left() + 35),
                                           QString::number(panel.top() + 81), "click", "1"}));
    // Rows that act on the typed text (searches, a note, a reminder) are not narrowed by the chips.
    EXPECT_TRUE(rowsWhere(quorlin, [](const QStringList& rows) {
        return rows.first() == "Canvas Painter" && !rows.contains("Canva");
    })) << quorlin.output().toStdString();
    // The field has the keyboard again: typing goes on narrowing.
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "s"}));
    EXPECT_EQ(quorlin.firstRowFor("canvas"), "Canvas Painter") << quorlin.output().toStdString();
    // What the list looks like with the chip off.
    ASSERT_TRUE(quorlin.waitForText("launcher picture for \"canvas\" saved"));
    const QString picture = e2e::screenshotsFolder() + "/launcher-web-chip-off.png";
    QFile::remove(picture);
    EXPECT_TRUE(QFile::copy(m_home.home() + "/launcher.png", picture));
}

// The stand-in assistant, registered as a desktop entry, under a window manager that keeps the
// desktop's window lists (handing text over finds and raises the assistant's window through them).
class LauncherRelayEndToEndTest : public LauncherActionsEndToEndTest {
protected:
    void SetUp() override
    {
        LauncherActionsEndToEndTest::SetUp();
        ASSERT_TRUE(m_windowManager.waitUntilRunning()) << "openbox is installed by scripts/setup";
        m_log = m_home.home() + "/assistant.log";
        // Named after the program, as the window's class names it.
        m_entry = m_home.writeFile(
            ".local/share/applications/assistant_stand_in.desktop",
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Helper Standin\nExec=%1 %2\n")
                .arg(ASSISTANT_STAND_IN, m_log)
                .toUtf8());
    }
    // A prefix command "ask" that hands the text to the stand-in, keys into other programs allowed.
    void installRelayRule(AppPromptTarget::SubmissionPolicy policy, const QString& entry)
    {
        QuickCommandRule relay;
        relay.id = QUuid::createUuid();
        relay.name = "Helper";
        relay.keyword = "ask";
        relay.placement = QuickCommandRule::Placement::prefix;
        relay.action = QuickCommandRule::ActionKind::sendToApplication;
        // A target kind that needs no click into the field (a custom one leaves the pasting to the
        // user); its own shortcut, Ctrl+K, does nothing to the stand-in's empty field.
        relay.appTarget =
            AppPromptTarget{AppPromptTarget::Preset::notionSearch, entry, std::nullopt, policy, true};
        relay.order = -1;
        ASSERT_TRUE(
            DataFile(m_home.dataFolder() + "/quick-commands.json")
                .writeJson(QuickCommandJson::encode(QuickCommandStore::defaultRules() + QList{relay})));
        // Keys are typed into other programs only once the user has allowed it (off in a fresh home).
        m_home.writeFile(".config/Quorlin/preferences.json",
                         R"({"schemaVersion": 1, "values": {"crossAppAutomationEnabled": {"bool": true}}})");
    }
    QStringList logLines() const
    {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
    }
    bool waitForLog(const QString& line, int timeoutMs = 15000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (logLines().contains(line)) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Starts the stand-in on the test's X server, writing to the log.
    void startAssistant(QProcess& assistant, const QStringList& options = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_x.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        assistant.setProcessEnvironment(env);
        assistant.start(ASSISTANT_STAND_IN, QStringList{m_log} + options);
        ASSERT_TRUE(assistant.waitForStarted(5000));
    }

    // The stand-in is started by the program under test; it ends with the X server.
    e2e::WindowManagerSession m_windowManager{m_x, m_home};
    QString m_log;
    QString m_entry;
};

// A prefix command that hands the text to the assistant: the assistant is started, raised, the text
// pasted into its field and Return pressed there.
TEST_F(LauncherRelayEndToEndTest, TheRelayRowPutsTheTextIntoTheAssistantAndPressesReturn)
{
    installRelayRule(AppPromptTarget::SubmissionPolicy::sendAutomatically, m_entry);

    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "ask hello there"}));
    EXPECT_EQ(quorlin.firstRowFor("ask hello there"), "Helperへ渡す") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    EXPECT_TRUE(waitForLog("started")) << quorlin.output().toStdString();
    EXPECT_TRUE(waitForLog("text hello there"))
        << logLines().join('|').toStdString() << quorlin.output().toStdString();
    EXPECT_TRUE(waitForLog("return")) << logLines().join('|').toStdString() << quorlin.output().toStdString();
    // Handed over: the panel steps aside.
    EXPECT_TRUE(quorlin.waitForPanel(false)) << quorlin.output().toStdString();
}

// On its default setting a relay first asks how to pass the text; once that is answered the
// keyboard goes to the assistant and the text is pasted into it. The assistant's window is found by
// the window class its entry declares, not by the entry's file name.
TEST_F(LauncherRelayEndToEndTest, AfterTheQuestionIsAnsweredTheTextIsPastedIntoTheAssistant)
{
    const QString entry = m_home.writeFile(
        ".local/share/applications/com.example.Helper.desktop",
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Helper Declared\nExec=%1 %2\n"
                       "StartupWMClass=assistant_stand_in\n")
            .arg(ASSISTANT_STAND_IN, m_log)
            .toUtf8());
    QFile::remove(m_entry); // no entry named after the program is left to guess
    installRelayRule(AppPromptTarget::SubmissionPolicy::askEveryTime, entry);
    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "ask hello there"}));
    EXPECT_EQ(quorlin.firstRowFor("ask hello there"), "Helperへ渡す") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    // The question is a second window of the program, with the keyboard; Return picks its first
    // answer, pasting without sending.
    ASSERT_TRUE(e2e::waitUntil([&] {
        return e2e::xdotoolLines(m_x.display(), {"search", "--onlyvisible", "--class", "Quorlin"}).size() >=
               2;
    })) << quorlin.output().toStdString();
    QThread::msleep(600);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    EXPECT_TRUE(waitForLog("text hello there"))
        << logLines().join('|').toStdString() << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForPanel(false)) << quorlin.output().toStdString();
    EXPECT_FALSE(logLines().contains("return")) << logLines().join('|').toStdString();
}

// A command that pastes and then presses Return, run into a program that fetches the pasted text
// only a moment after Ctrl+V reached it (as GTK programs do) and handles keys meanwhile: the text
// arrives before the Return.
TEST_F(LauncherRelayEndToEndTest, ACommandsReturnAfterAPasteComesAfterTheTextInAProgramThatFetchesLate)
{
    ASSERT_TRUE(storeOnlyCommand(m_home.dataFolder(), "user.e2e-paste", "Paste Then Return",
                                 {{WorkflowStep::Kind::wait, "0.5"},
                                  {WorkflowStep::Kind::pasteText, "{query}"},
                                  {WorkflowStep::Kind::keyboardShortcut, "return"}},
                                 {"pz"}));
    QProcess assistant;
    startAssistant(assistant, {"fetch-late"});
    ASSERT_TRUE(waitForLog("started"));
    // Under the window manager the new window has the keyboard; the panel gives it back on hiding.
    ASSERT_TRUE(e2e::waitUntil([&] {
        return e2e::xdotoolLines(m_x.display(), {"getwindowfocus", "getwindowname"}) ==
               QStringList{"Assistant Stand-in"};
    }));

    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "pz zq"}));
    ASSERT_EQ(quorlin.firstRowFor("pz zq"), "Paste Then Return") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    ASSERT_TRUE(waitForLog("return")) << logLines().join('|').toStdString() << quorlin.output().toStdString();
    ASSERT_TRUE(waitForLog("text zq"))
        << logLines().join('|').toStdString() << quorlin.output().toStdString();
    const QStringList lines = logLines();
    EXPECT_LT(lines.indexOf("text zq"), lines.indexOf("return")) << lines.join('|').toStdString();
    EXPECT_TRUE(quorlin.waitForText("launcher status: コマンドを実行しました"))
        << quorlin.output().toStdString();
}

// Restarting from the row's menu closes the running assistant and starts it again: a second window
// of it shows up in the window manager's list.
TEST_F(LauncherRelayEndToEndTest, RestartFromTheRowMenuBringsTheAssistantBack)
{
    QProcess assistant;
    startAssistant(assistant);
    ASSERT_TRUE(waitForLog("started"));

    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "helper standin"}));
    ASSERT_EQ(quorlin.firstRowFor("helper standin"), "Helper Standin") << quorlin.output().toStdString();
    // The list starts below the field and the filter bar; the first row's left part is the row
    // itself (its buttons sit on the right).
    const QRect panel = quorlin.panelFrame();
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove", QString::number(panel.left() + 200),
                                           QString::number(panel.top() + 122), "click", "3"}));
    // The menu is a second window of the program; its second entry restarts (the first quits).
    bool menuShown = false;
    for (QDeadlineTimer shown(5000); !menuShown && !shown.hasExpired(); QThread::msleep(50)) {
        menuShown =
            e2e::xdotoolLines(m_x.display(), {"search", "--onlyvisible", "--class", "Quorlin"}).size() >= 2;
    }
    ASSERT_TRUE(menuShown) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Down", "Down", "Return"}));

    EXPECT_TRUE(assistant.waitForFinished(10000)) << quorlin.output().toStdString();
    const QDeadlineTimer deadline(15000);
    while (logLines().count("started") < 2 && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    EXPECT_EQ(logLines().count("started"), 2) << quorlin.output().toStdString();
    bool listed = false;
    for (QDeadlineTimer shown(5000); !listed && !shown.hasExpired(); QThread::msleep(100)) {
        listed =
            !e2e::xdotoolLines(m_x.display(), {"search", "--onlyvisible", "--name", "Assistant Stand-in"})
                 .isEmpty();
    }
    EXPECT_TRUE(listed);
}

// Under a window manager, with the pointer far from the panel: the Menu key opens the selected
// row's menu as a window of its own under the row, not at the pointer, and its first entry pins the
// row; Shift+F10 opens it too.
class LauncherRowMenuEndToEndTest : public LauncherActionsEndToEndTest {
protected:
    void SetUp() override
    {
        LauncherActionsEndToEndTest::SetUp();
        ASSERT_TRUE(m_windowManager.waitUntilRunning()) << "openbox is installed by scripts/setup";
    }
    e2e::WindowManagerSession m_windowManager{m_x, m_home};
};

TEST_F(LauncherRowMenuEndToEndTest, TheKeysForAContextMenuOpenTheRowsMenuUnderTheRowAndPinIt)
{
    e2e::installMarkerApplication(m_home, "org.example.Pinned", "Pinnable Marker");
    RunningQuorlin quorlin(m_x, m_home);
    openPanel(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove", "2", "2"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "pinnable marker"}));
    ASSERT_EQ(quorlin.firstRowFor("pinnable marker"), "Pinnable Marker") << quorlin.output().toStdString();
    const QRect panel = quorlin.panelFrame();
    ASSERT_FALSE(panel.isEmpty());

    for (const char* keys : {"Menu", "shift+F10"}) {
        const QList<unsigned long> before = e2e::programWindows(m_x.display());
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", keys}));
        unsigned long menu = 0;
        ASSERT_TRUE(e2e::waitUntil([&] {
            for (const unsigned long window : e2e::programWindows(m_x.display())) {
                if (!before.contains(window)) {
                    menu = window;
                }
            }
            return menu != 0;
        })) << keys
            << quorlin.output().toStdString();
        QRect frame;
        ASSERT_TRUE(e2e::waitUntil([&] {
            frame = quorlin.windowFrame(menu);
            return !frame.isEmpty();
        }));
        // Inside the panel's width, below its field (the first row), far from the pointer.
        EXPECT_GT(frame.left(), panel.left()) << keys;
        EXPECT_LT(frame.left(), panel.left() + panel.width() / 2) << keys;
        EXPECT_GT(frame.top(), panel.top() + 60) << keys;
        EXPECT_LT(frame.top(), panel.bottom()) << keys;
        if (QString::fromLatin1(keys) == "Menu") {
            // Its first entry, lit, pins the row.
            ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
            EXPECT_TRUE(e2e::waitUntil([&] {
                QFile pins(m_home.dataFolder() + "/pinned-candidates.json");
                return pins.open(QIODevice::ReadOnly) && pins.readAll().contains("org.example.Pinned");
            })) << quorlin.output().toStdString();
        } else {
            ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
        }
        EXPECT_TRUE(e2e::waitUntil([&] { return !e2e::programWindows(m_x.display()).contains(menu); }));
        EXPECT_TRUE(quorlin.panelVisible()) << "the menu closes, the panel stays";
    }
}

} // namespace
