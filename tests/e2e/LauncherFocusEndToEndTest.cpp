#include "Models/AppSettings.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/ArgumentRecorder.h"
#include "Support/CommandFixtures.h"
#include "Support/RefusingXdgOpen.h"
#include "Support/RunningQuorlin.h"
#include "Support/StandInClipboardOwner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace {

using e2e::RunningQuorlin;

// The program under openbox, which keeps the stacking order and the active window as a desktop does:
// where a question, a sheet or the keyboard ends up is seen as the user would see it.
class LauncherFocusEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString();
        ASSERT_TRUE(m_windowManager.waitUntilRunning()) << "openbox is installed by scripts/setup";
    }

    // Presses the hot key and returns the panel's window (the one that shows then) once it has the
    // keyboard.
    unsigned long openPanel()
    {
        const QList<unsigned long> before = e2e::programWindows(m_x.display());
        EXPECT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        const unsigned long panel = waitForNewWindow(before);
        return panel != 0 && waitForFocus(panel) ? panel : 0;
    }

    bool chatGPTCommandIsStored() const
    {
        const QList<WorkflowDefinition> workflows = WorkflowStore(m_home.dataFolder()).workflows();
        return std::any_of(workflows.cbegin(), workflows.cend(), [](const WorkflowDefinition& workflow) {
            return workflow.id == "quorlin.default.chatgpt-search";
        });
    }

    // Chooses "ChatGPTへ渡す" on the settings window's command page and presses Delete: returns the
    // question "「ChatGPTへ渡す」を削除しますか？" once it has the keyboard, 0 when it did not come.
    unsigned long askToDeleteTheChatGPTCommand(RunningQuorlin& quorlin)
    {
        if (!quorlin.process().waitForStarted(5000) || !quorlin.waitForText("applications indexed") ||
            !quorlin.waitForText("settings window \"") ||
            !quorlin.clickControl("settings-sidebar-commands")) {
            return 0;
        }
        bool shown = false;
        for (int row = 0; row < 4 && !shown; ++row) {
            const qsizetype from = quorlin.output().size();
            if (!quorlin.clickControl(QStringLiteral("builder-row-%1").arg(row))) {
                return 0;
            }
            shown = quorlin.waitForTextAt("builder shows \"ChatGPTへ渡す\"", from, 3000).has_value();
        }
        if (!shown || !chatGPTCommandIsStored()) {
            return 0;
        }
        const QList<unsigned long> before = e2e::programWindows(m_x.display());
        if (!runXdotool(m_x.display(), {"key", "Delete"})) {
            return 0;
        }
        const unsigned long question = waitForNewWindow(before);
        return question != 0 && waitForFocus(question) ? question : 0;
    }

    // The site the questions below are about, registered before the program starts.
    void registerZebrasite()
    {
        WebsiteStore sites(m_home.dataFolder() + "/websites.json");
        ASSERT_EQ(
            sites.upsert({QUuid::createUuid(), "zebrasite", "https://zebrasite.example/", {}, {}, {}, {}}),
            std::nullopt);
    }

    // Types the registered site's name into a fresh panel and presses Return: the question before the
    // site opens comes up over the panel, with the keys.
    void askBeforeZebrasiteOpens(RunningQuorlin& quorlin, unsigned long& panel, unsigned long& question)
    {
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
        panel = openPanel();
        ASSERT_NE(panel, 0UL) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "zebrasite"}));
        ASSERT_EQ(quorlin.firstRowFor("zebrasite"), "zebrasite") << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        question = waitForNewWindow({panel});
        ASSERT_NE(question, 0UL) << quorlin.output().toStdString();
        ASSERT_TRUE(waitOnTopWithKeys(question, panel)) << quorlin.output().toStdString();
    }

    // The command "slw", whose one step runs an approved script that outlives its time limit.
    void registerSlowScriptCommand()
    {
        QFile script(m_home.dataFolder() + "/Scripts/slow.sh");
        ASSERT_TRUE(QDir().mkpath(m_home.dataFolder() + "/Scripts"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 60\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFile::ExeOwner));
        WorkflowDefinition slow =
            makeCommand("user.slow", "Slow Script", {{WorkflowStep::Kind::runApprovedScript, "slow.sh"}});
        slow.keywords = {"slw"};
        ASSERT_EQ(WorkflowStore(m_home.dataFolder()).add(slow), std::nullopt);
    }

    // A shown window of the program that is not among `known`; 0 when none came.
    unsigned long waitForNewWindow(const QList<unsigned long>& known)
    {
        return waitForNewWindowWithin(known, 10000);
    }
    unsigned long waitForNewWindowWithin(const QList<unsigned long>& known, int timeoutMs)
    {
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(100)) {
            for (const unsigned long window : e2e::programWindows(m_x.display())) {
                if (!known.contains(window)) {
                    return window;
                }
            }
        }
        return 0;
    }

    bool waitForFocus(unsigned long window)
    {
        for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QThread::msleep(50)) {
            if (e2e::windowStack(m_x.display()).focus == window) {
                return true;
            }
        }
        return false;
    }

    // True once `window` is stacked above the panel, is the active window and takes the keys.
    bool waitOnTopWithKeys(unsigned long window, unsigned long panel)
    {
        e2e::WindowStack stack;
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(100)) {
            stack = e2e::windowStack(m_x.display());
            if (stack.place(panel) >= 0 && stack.place(window) > stack.place(panel) &&
                stack.active == window && stack.focus == window) {
                return true;
            }
        }
        ADD_FAILURE() << "stacking " << QString::number(stack.bottomToTop.size()).toStdString()
                      << " windows, "
                      << "window at " << stack.place(window) << ", panel at " << stack.place(panel)
                      << ", active " << stack.active << ", focus " << stack.focus << " (window " << window
                      << ", panel " << panel << ")";
        return false;
    }

    XvfbSession m_x;
    e2e::WindowManagerSession m_windowManager{m_x, m_home};
};

// A registered site asks before it opens: the question comes above the panel with the keyboard,
// Return answers it and the site opens in the browser; in both languages.
TEST_F(LauncherFocusEndToEndTest, TheQuestionBeforeASiteOpensIsAboveThePanelAndAnsweredByKeys)
{
    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);
    registerZebrasite();

    for (const QString language : {"ja", "en"}) {
        SCOPED_TRACE(language.toStdString());
        QFile::remove(browser.recordPath());
        m_home.writeFile(
            ".config/Quorlin/preferences.json",
            QStringLiteral(R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "%1"}}})")
                .arg(language)
                .toUtf8());
        RunningQuorlin quorlin(m_x, m_home);
        unsigned long panel = 0;
        unsigned long question = 0;
        askBeforeZebrasiteOpens(quorlin, panel, question);
        if (HasFatalFailure()) {
            return;
        }
        QThread::msleep(800); // for the picture: the question is mapped before it is painted
        EXPECT_TRUE(e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() +
                                                       "/launcher-open-site-question-" + language + ".png"));

        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        EXPECT_EQ(browser.recorded().trimmed(), "https://zebrasite.example/")
            << quorlin.output().toStdString();
        EXPECT_TRUE(quorlin.waitForPanel(false)) << quorlin.output().toStdString();
        EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
    }
}

// The hot key while the question before a site opens waits for its answer brings the question
// forward with the keys, however often it is pressed: the panel neither hides under it nor comes
// empty over it, and the keys typed next answer the question the user sees. Escape declines it,
// nothing opens, and the panel has the keys again.
TEST_F(LauncherFocusEndToEndTest, TheHotKeyWhileTheQuestionWaitsBringsTheQuestionForward)
{
    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);
    registerZebrasite();
    RunningQuorlin quorlin(m_x, m_home);
    unsigned long panel = 0;
    unsigned long question = 0;
    askBeforeZebrasiteOpens(quorlin, panel, question);
    if (HasFatalFailure()) {
        return;
    }

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        QThread::msleep(500); // a panel that came or went would have by now
        EXPECT_TRUE(waitOnTopWithKeys(question, panel)) << quorlin.output().toStdString();
    }
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    EXPECT_TRUE(waitForFocus(panel)) << quorlin.output().toStdString();
    EXPECT_FALSE(e2e::programWindows(m_x.display()).contains(question));
    EXPECT_FALSE(QFile::exists(browser.recordPath())) << "the question was answered with a yes";
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
}

// A script stopped at its time limit is told in an alert after the panel has gone. The hot key then
// brings that alert forward with the keys instead of a panel over it, so that Return answers the
// alert the user sees; the stopped script ends meanwhile, and the program goes on.
TEST_F(LauncherFocusEndToEndTest, AScriptStoppedAtItsTimeLimitIsToldAndTheHotKeyBringsTheAlertForward)
{
    registerSlowScriptCommand();

    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    const unsigned long panel = openPanel();
    ASSERT_NE(panel, 0UL) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "slw x"}));
    ASSERT_EQ(quorlin.firstRowFor("slw x"), "Slow Script") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    // The time limit is ten seconds.
    const unsigned long alert = waitForNewWindowWithin({panel}, 30000);
    ASSERT_NE(alert, 0UL) << quorlin.output().toStdString();

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    QThread::msleep(500); // a panel that came would have by now
    EXPECT_TRUE(e2e::waitUntil([&] {
        const e2e::WindowStack stack = e2e::windowStack(m_x.display());
        return stack.focus == alert && stack.place(panel) < 0;
    })) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(e2e::waitUntil([&] { return !e2e::programWindows(m_x.display()).contains(alert); }))
        << quorlin.output().toStdString();
    // The stopped script is killed within its grace and reaped; the program must live on past it.
    QThread::msleep(3000);
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
    EXPECT_NE(openPanel(), 0UL) << quorlin.output().toStdString();
}

// A command that stops while a question waits over the panel is told once the question is answered:
// the question waits without holding the program, and the stop comes after it, never dropped.
TEST_F(LauncherFocusEndToEndTest, AStopThatComesWhileAQuestionWaitsIsToldOnceItIsAnswered)
{
    registerSlowScriptCommand();
    registerZebrasite();

    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    const unsigned long first = openPanel();
    ASSERT_NE(first, 0UL) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "slw x"}));
    ASSERT_EQ(quorlin.firstRowFor("slw x"), "Slow Script") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForPanel(false)) << quorlin.output().toStdString();

    const unsigned long panel = openPanel();
    ASSERT_NE(panel, 0UL) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "zebrasite"}));
    ASSERT_EQ(quorlin.firstRowFor("zebrasite"), "zebrasite") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    const unsigned long question = waitForNewWindow({panel});
    ASSERT_NE(question, 0UL) << quorlin.output().toStdString();
    ASSERT_TRUE(waitOnTopWithKeys(question, panel)) << quorlin.output().toStdString();

    // The time limit is ten seconds; the stop waits behind the question.
    ASSERT_TRUE(quorlin.waitForText("1番目「承認済みスクリプト」で停止しました", 30000))
        << quorlin.output().toStdString();
    EXPECT_EQ(waitForNewWindowWithin({panel, question}, 1000), 0UL) << "the stop came over the question";
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    const unsigned long stop = waitForNewWindow({panel, question});
    ASSERT_NE(stop, 0UL) << "the stop was never told: " << quorlin.output().toStdString();
    EXPECT_FALSE(e2e::programWindows(m_x.display()).contains(question));
    ASSERT_TRUE(waitForFocus(stop)) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(e2e::waitUntil([&] { return !e2e::programWindows(m_x.display()).contains(stop); }))
        << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
}

// With the settings window open behind the panel: after the reminder sheet closes, the next keys are
// the panel's (a query), not the settings window's. A save that fails is explained above the panel,
// answered with the keyboard, and the sheet comes back with the reason.
TEST_F(LauncherFocusEndToEndTest, AfterTheReminderSheetTheKeysAreThePanelsAndAFailedSaveIsSeen)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForText("settings window \"")) << quorlin.output().toStdString();
    QThread::msleep(500); // the window manager gives the settings window the keyboard first
    const QList<unsigned long> settings = e2e::programWindows(m_x.display());
    const unsigned long panel = openPanel();
    ASSERT_NE(panel, 0UL) << quorlin.output().toStdString();

    const QString typed = "r 牛乳を買う 明日";
    ASSERT_TRUE(e2e::typeText(m_x.display(), typed));
    ASSERT_FALSE(quorlin.firstRowFor(typed).isEmpty()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("reminder editor: \"牛乳を買う\"")) << quorlin.output().toStdString();
    const unsigned long sheet = waitForNewWindow(settings + QList{panel});
    ASSERT_NE(sheet, 0UL);
    ASSERT_TRUE(waitOnTopWithKeys(sheet, panel)) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("launcher status: 「リマインダー」へリマインダーを登録しました"))
        << quorlin.output().toStdString();

    // The keyboard is back in the panel's field: typing there searches.
    EXPECT_TRUE(waitForFocus(panel)) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+a", "BackSpace"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "calc"}));
    EXPECT_FALSE(quorlin.firstRowFor("calc").isNull()) << quorlin.output().toStdString();

    // Nothing can be written where the calendars live: the store refuses the next save.
    const QString calendars = m_home.dataFolder() + "/Calendars";
    ASSERT_TRUE(QDir(calendars).removeRecursively());
    m_home.writeFile(QDir(m_home.home()).relativeFilePath(calendars), "not a folder");
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+a", "BackSpace"}));
    // The typing helper gives each character a key of its own, so the text reuses earlier ones.
    const QString again = "r 牛乳 明日";
    ASSERT_TRUE(e2e::typeText(m_x.display(), again));
    ASSERT_FALSE(quorlin.firstRowFor(again).isEmpty()) << quorlin.output().toStdString();
    const qsizetype before = quorlin.output().size();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForLine([&](const QString& line) {
        return line.contains("reminder editor: \"牛乳\"") && quorlin.output().indexOf(line) >= before;
    })) << quorlin.output().toStdString();
    const unsigned long secondSheet = waitForNewWindow(settings + QList{panel, sheet});
    ASSERT_NE(secondSheet, 0UL);
    ASSERT_TRUE(waitOnTopWithKeys(secondSheet, panel)) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));

    const unsigned long alert = waitForNewWindow(settings + QList{panel, sheet, secondSheet});
    ASSERT_NE(alert, 0UL) << quorlin.output().toStdString();
    EXPECT_TRUE(waitOnTopWithKeys(alert, panel)) << quorlin.output().toStdString();
    QThread::msleep(800); // for the picture
    EXPECT_TRUE(
        e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/launcher-reminder-failure-ja.png"));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(quorlin.waitForLine([](const QString& line) {
        return line.contains("reminder editor: \"牛乳\"") && !line.endsWith("failure: ");
    })) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
}

// A question of the settings window blocks that window only: with "「ChatGPTへ渡す」を削除しますか？"
// open, the hot key shows the panel with the keyboard, what is typed is the panel's query and Return
// runs it there; the question stays open, unanswered, and the command stays.
TEST_F(LauncherFocusEndToEndTest, TheHotKeyOverAQuestionOfTheSettingsWindowGivesThePanelTheKeys)
{
    // Nothing opens web addresses here: the command stops at its first step, which says it ran,
    // before it would paste anything anywhere.
    const RefusingXdgOpen refusing;
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    const unsigned long question = askToDeleteTheChatGPTCommand(quorlin);
    ASSERT_NE(question, 0UL) << quorlin.output().toStdString();

    const unsigned long panel = openPanel();
    ASSERT_NE(panel, 0UL) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "gpt hello"}));
    EXPECT_EQ(quorlin.firstRowFor("gpt hello"), "ChatGPTへ渡す") << quorlin.output().toStdString();
    QThread::msleep(500); // for the picture
    EXPECT_TRUE(
        e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/launcher-over-settings-question-ja.png"));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired() && refusing.asked().isEmpty();) {
        QThread::msleep(100);
    }
    EXPECT_EQ(refusing.asked(), QStringList{"https://chatgpt.com/"}) << quorlin.output().toStdString();

    // The question is still there, unanswered; the command too.
    EXPECT_TRUE(e2e::programWindows(m_x.display()).contains(question));
    EXPECT_TRUE(chatGPTCommandIsStored());
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
}

// The same question has the keyboard back once the panel hides after "gpt hello" runs: the browser
// takes the address but shows no window, so the command's paste and Return would press the
// question's "削除". No key is sent into a window of the program: the command stops at its paste
// step with the reason, and the command, the question and the history all stay.
TEST_F(LauncherFocusEndToEndTest, ACommandsKeysNeverReachAQuestionOfTheSettingsWindow)
{
    const ArgumentRecorder browser(m_home, "fake-browser");
    browser.installAsDefaultBrowser(m_home);
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    const unsigned long question = askToDeleteTheChatGPTCommand(quorlin);
    ASSERT_NE(question, 0UL) << quorlin.output().toStdString();

    ASSERT_NE(openPanel(), 0UL) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "gpt hello"}));
    EXPECT_EQ(quorlin.firstRowFor("gpt hello"), "ChatGPTへ渡す") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_EQ(browser.recorded().trimmed(), "https://chatgpt.com/") << quorlin.output().toStdString();

    const QString detail = "Quorlinのウインドウが前面にあったため、キー操作を送りませんでした。";
    const QString reason = "3番目「入力文を貼り付ける」で停止しました。" + detail;
    EXPECT_TRUE(quorlin.waitForText("launcher status: " + reason, 20000)) << quorlin.output().toStdString();
    QThread::msleep(800); // for the picture of the alert that says so
    EXPECT_TRUE(
        e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/command-stopped-own-window-ja.png"));
    const QString history = m_home.dataFolder() + "/activity-history.json";
    // The history keeps the stop: the step it stopped at and why, not a run of every step.
    EXPECT_TRUE(e2e::waitUntil([&] {
        const QString saved = QString::fromUtf8(readWholeFile(history));
        return saved.contains("\"detail\" : \"" + detail + "\"") &&
               saved.contains("\"failedStepIndex\" : 3") && saved.contains("\"outcome\" : \"failed\"");
    })) << readWholeFile(history).toStdString();
    EXPECT_TRUE(e2e::programWindows(m_x.display()).contains(question));
    EXPECT_TRUE(chatGPTCommandIsStored());
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
}

// Ctrl+Return on a file with no file manager on the bus and nothing that opens folders: the panel
// stays and its status line says why.
TEST_F(LauncherFocusEndToEndTest, RevealWithNothingToShowTheFileKeepsThePanelWithTheReason)
{
    m_home.writeFile("Documents/zebra-minutes.txt", "notes");
    m_home.writeFile(".config/Quorlin/preferences.json",
                     R"({"schemaVersion": 1, "values": {"fileSearchEnabled": {"bool": true}}})");
    // No session bus at all, so no file manager answers whatever runs on the machine.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_home.home() + "/no-bus").toUtf8());
    RunningQuorlin quorlin(m_x, m_home);
    if (bus.isNull()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    }
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    const unsigned long panel = openPanel();
    ASSERT_NE(panel, 0UL) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "60", "zebra-minutes"}));
    ASSERT_TRUE(quorlin.waitForLine(
        [](const QString& line) {
            return line.contains("launcher rows for \"zebra-minutes\": zebra-minutes.txt");
        },
        20000))
        << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+Return"}));

    EXPECT_TRUE(quorlin.waitForText(
        "launcher status: 表示できませんでした。ファイルマネージャが応答しません。", 20000))
        << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.panelVisible());
    EXPECT_TRUE(waitForFocus(panel)) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
}

// The panel's empty footer under the pointer of the X server, as a user's mouse gives it. A click
// there, pressed and let go at once while another program's text is still coming over, moves
// nothing: the panel stays, and stays where it is when the pointer goes on, the frame stored at
// hiding is the one it had, and the paste lands. A click whose hand shakes by a pixel less than the
// drag distance moves nothing either. Held and dragged past the drag distance, the footer moves the
// panel, and the new place is stored.
TEST_F(LauncherFocusEndToEndTest, AQuickClickOnTheFooterMovesNothingAndADragMovesThePanel)
{
    const auto storedFrame = [this] {
        return QJsonDocument::fromJson(readWholeFile(m_home.configHome() + "/Quorlin/preferences.json"))
            .object()
            .value("values")
            .toObject()
            .value(AppSettings::launcherWindowFrameKey)
            .toObject()
            .value("string")
            .toString()
            .section(QLatin1Char(' '), 0, 3);
    };
    const auto hideAndStoredFrame = [&](RunningQuorlin& quorlin, const QRect& shown) {
        EXPECT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
        EXPECT_TRUE(quorlin.waitForPanel(false)) << quorlin.output().toStdString();
        const QString expected = QStringLiteral("%1 %2 %3 %4")
                                     .arg(shown.x())
                                     .arg(shown.y())
                                     .arg(shown.width())
                                     .arg(shown.height());
        EXPECT_TRUE(e2e::waitUntil([&] { return storedFrame() == expected; }))
            << storedFrame().toStdString() << " stored, shown at " << expected.toStdString() << "\n"
            << quorlin.output().toStdString();
    };
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    ASSERT_NE(openPanel(), 0UL) << quorlin.output().toStdString();
    const QRect shown = quorlin.panelFrame();
    ASSERT_FALSE(shown.isEmpty());
    // Under the status line and the key hints, inside the footer's margin, away from the corners.
    const QPoint footer(shown.x() + 60, shown.bottom() - 4);

    StandInClipboardOwner owner(m_x.display(), "incremental", "quietpaste", 2, 300);
    ASSERT_TRUE(owner.owns());
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+v"}));
    ASSERT_TRUE(owner.sentPieces(1));
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove", QString::number(footer.x()),
                                           QString::number(footer.y()), "click", "1"}));
    QThread::msleep(300);
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove_relative", "--", "-150", "-120"}));
    EXPECT_TRUE(quorlin.waitForText("launcher rows for \"quietpaste\"")) << quorlin.output().toStdString();
    QThread::msleep(300);
    EXPECT_EQ(quorlin.panelFrame(), shown);
    hideAndStoredFrame(quorlin, shown);

    const unsigned long panel = openPanel();
    ASSERT_NE(panel, 0UL) << quorlin.output().toStdString();
    ASSERT_EQ(quorlin.windowFrame(panel), shown);
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove", QString::number(footer.x()),
                                           QString::number(footer.y()), "mousedown", "1"}));
    // The shake and the release at once, as a quick hand gives them: a move started on the shake would
    // begin after the release and leave the panel following the pointer.
    ASSERT_TRUE(runXdotool(
        m_x.display(),
        {"mousemove_relative", QString::number(QApplication::startDragDistance() - 1), "0", "mouseup", "1"}));
    QThread::msleep(300);
    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove_relative", "--", "-150", "-120"}));
    QThread::msleep(300);
    EXPECT_EQ(quorlin.windowFrame(panel), shown) << "a click that shook a little moved the panel";

    ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove", QString::number(footer.x()),
                                           QString::number(footer.y()), "mousedown", "1"}));
    // The window manager takes over once the program has seen the pointer go the drag distance,
    // which a busy machine may take a while to do: the pointer goes on until the panel follows.
    QRect moved;
    for (int step = 0; step < 40; ++step) {
        ASSERT_TRUE(runXdotool(m_x.display(), {"mousemove_relative", "--", "-10", "-15"}));
        QThread::msleep(40);
        moved = quorlin.windowFrame(panel);
        if (!moved.isEmpty() && moved.y() <= shown.y() - 60) {
            break;
        }
    }
    ASSERT_TRUE(runXdotool(m_x.display(), {"mouseup", "1"}));
    // Where the panel is once the last moves have come through.
    QRect settled;
    EXPECT_TRUE(e2e::waitUntil(
        [&] {
            const QRect now = quorlin.windowFrame(panel);
            const bool same = !now.isEmpty() && now == settled;
            settled = now;
            return same;
        },
        10000, 200));
    moved = settled;
    EXPECT_LE(moved.y(), shown.y() - 60) << quorlin.output().toStdString();
    EXPECT_LT(moved.x(), shown.x());
    EXPECT_TRUE(quorlin.panelVisible()) << quorlin.output().toStdString();
    hideAndStoredFrame(quorlin, moved);
}

} // namespace
