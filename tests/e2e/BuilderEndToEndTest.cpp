#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowStore.h"
#include "Support/RunningQuorlin.h"
#include "Support/StoredCommand.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {

using e2e::RunningQuorlin;

const QString kName = QStringLiteral("<b>x</b><img src=y>");
// An imported command is told apart from the one it was exported from.
const QString kImportedName = kName + QStringLiteral("（読み込み）");

class BuilderEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // What was logged so far no longer counts for `waitForNewText`.
    void forget(RunningQuorlin& quorlin) { m_seen = quorlin.output().size(); }

    // A line logged since `forget` that contains `text`.
    bool waitForNewText(RunningQuorlin& quorlin, const QString& text, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!quorlin.output().mid(m_seen).contains(text)) {
            if (deadline.hasExpired() || quorlin.process().state() == QProcess::NotRunning) {
                return false;
            }
            quorlin.process().waitForReadyRead(100);
        }
        return true;
    }

    // Chooses the share menu's item at `index` (from 1).
    bool share(RunningQuorlin& quorlin, int index)
    {
        if (!quorlin.clickControl("builderShare")) {
            return false;
        }
        QStringList keys{"key", "--delay", "150"};
        for (int i = 0; i < index; ++i) {
            keys.append("Down");
        }
        keys.append("Return");
        return runXdotool(m_x.display(), keys);
    }

    bool typeIntoDialog(RunningQuorlin& quorlin, const QString& title, const QString& text)
    {
        return quorlin.focusWindow(title) && runXdotool(m_x.display(), {"key", "ctrl+a"}) &&
               runXdotool(m_x.display(), {"type", "--delay", "30", text}) &&
               runXdotool(m_x.display(), {"key", "Return"});
    }

    bool openCommandsPage(RunningQuorlin& quorlin)
    {
        m_seen = 0;
        return quorlin.process().waitForStarted(5000) && quorlin.clickControl("settings-sidebar-commands") &&
               quorlin.controlPosition("builder-row-0").has_value();
    }

    static QString nameOf(const QString& dataFolder, const QString& id)
    {
        WorkflowStore store(dataFolder);
        for (const WorkflowDefinition& workflow : store.workflows()) {
            if (workflow.id == id) {
                return workflow.name;
            }
        }
        return QStringLiteral("(missing)");
    }

    XvfbSession m_x;
    qsizetype m_seen = 0;
};

// A command goes out to a file and comes back after a review that shows its name as typed; an edit
// that cannot be saved yet survives a quit, and a command changed on disk meanwhile stays as it is.
TEST_F(BuilderEndToEndTest, ExportImportAndAnEditThatOutlivesAQuit)
{
    const QString data = m_home.dataFolder();
    ASSERT_TRUE(storeOnlyCommand(data, "user.shared", kName, {{WorkflowStep::Kind::copyText, "hello"}}));
    const QString file = m_home.home() + "/shared.quorlin-workflow.json";
    QString importedID;
    {
        RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
        ASSERT_TRUE(openCommandsPage(quorlin)) << quorlin.output().toStdString();

        ASSERT_TRUE(share(quorlin, 1));
        ASSERT_TRUE(typeIntoDialog(quorlin, "コマンドを書き出す", file)) << quorlin.output().toStdString();
        ASSERT_TRUE(e2e::waitForFile(file)) << quorlin.output().toStdString();
        ASSERT_TRUE(e2e::waitUntil([&] {
            return !runXdotool(m_x.display(), {"search", "--onlyvisible", "--name", "コマンドを書き出す"});
        }));

        forget(quorlin);
        ASSERT_TRUE(share(quorlin, 2));
        ASSERT_TRUE(typeIntoDialog(quorlin, "コマンドを読み込む", file)) << quorlin.output().toStdString();
        ASSERT_TRUE(waitForNewText(quorlin, "import review (plain text)")) << quorlin.output().toStdString();
        const QString review =
            quorlin.output().mid(m_seen).section("import review (plain text): ", 1).section('\n', 0, 0);
        EXPECT_TRUE(review.contains(kName)) << review.toStdString();
        ASSERT_TRUE(quorlin.focusWindow("コマンドを読み込む"));
        forget(quorlin);
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        ASSERT_TRUE(
            waitForNewText(quorlin, QStringLiteral("builder shows \"%1\" unsaved 0").arg(kImportedName)))
            << quorlin.output().toStdString();
        {
            WorkflowStore store(data);
            ASSERT_EQ(store.workflows().size(), 2);
            importedID = store.workflows().last().id;
            EXPECT_TRUE(store.workflows().last().importedFromFile);
        }

        // The imported command is renamed to nothing: it cannot be stored, says why, and waits.
        forget(quorlin);
        ASSERT_TRUE(quorlin.clickControl("builder-row-1", 0, 2)) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "--delay", "100", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(waitForNewText(quorlin, "builder shows \"\" unsaved 1 error \"コマンド名"))
            << quorlin.output().toStdString();
        // Back to the first command: the unsaved edit moves among the unsaved drafts.
        forget(quorlin);
        ASSERT_TRUE(quorlin.clickControl("builder-row-0")) << quorlin.output().toStdString();
        ASSERT_TRUE(waitForNewText(quorlin, QStringLiteral("builder shows \"%1\" unsaved 1").arg(kName)))
            << quorlin.output().toStdString();
        quorlin.process().terminate();
        ASSERT_TRUE(quorlin.process().waitForFinished(10000));
    }
    EXPECT_EQ(nameOf(data, importedID), kImportedName);

    // Meanwhile the shown command is changed by someone else.
    {
        WorkflowStore store(data);
        WorkflowDefinition changed = store.workflows().first();
        changed.name = "Changed meanwhile";
        ASSERT_EQ(store.add(changed), std::nullopt);
    }

    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(openCommandsPage(quorlin)) << quorlin.output().toStdString();
    // The stored change is shown, the unsaved blank name is back among the unsaved drafts.
    ASSERT_TRUE(waitForNewText(quorlin, "builder shows \"Changed meanwhile\" unsaved 1"))
        << quorlin.output().toStdString();
    // Nothing marks a quiet save that does not come: the test waits longer than its pause.
    QThread::msleep(1500);
    EXPECT_EQ(nameOf(data, "user.shared"), "Changed meanwhile");
    EXPECT_EQ(nameOf(data, importedID), kImportedName);
    // Opening the waiting draft shows the blank name it was left with.
    forget(quorlin);
    ASSERT_TRUE(quorlin.clickControl("builder-row-1")) << quorlin.output().toStdString();
    EXPECT_TRUE(waitForNewText(quorlin, "builder shows \"\" unsaved 1")) << quorlin.output().toStdString();
}

// A signal that comes before the quiet save's pause is over: the edit and the session file are both
// stored before anything is torn down, and the program ends normally. SIGHUP is what closing the
// terminal it was started from sends.
TEST_F(BuilderEndToEndTest, ASignalRightAfterAValidEditStoresTheCommandAndTheSession)
{
    const QString data = m_home.dataFolder();
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        ASSERT_TRUE(
            storeOnlyCommand(data, "user.shared", "Before", {{WorkflowStep::Kind::copyText, "hello"}}));
        const WorkflowBuilderSessionStore session = WorkflowBuilderSessionStore::inDataFolder(data);
        QFile::remove(session.filePath());

        // Started with SIGHUP at its default even when this test runs under nohup, which the program
        // would rightly keep.
        struct sigaction byDefault {};
        struct sigaction previous {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGHUP, &byDefault, &previous);
        RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
        ::sigaction(SIGHUP, &previous, nullptr);

        ASSERT_TRUE(openCommandsPage(quorlin)) << quorlin.output().toStdString();
        forget(quorlin);
        ASSERT_TRUE(quorlin.clickControl("builder-row-0", 0, 2)) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "--delay", "100", "ctrl+a"}));
        ASSERT_TRUE(runXdotool(m_x.display(), {"type", "--delay", "30", "After"}));
        ASSERT_TRUE(waitForNewText(quorlin, "builder shows \"After\" unsaved 1"))
            << quorlin.output().toStdString();
        ::kill(pid_t(quorlin.process().processId()), signal);

        ASSERT_TRUE(quorlin.process().waitForFinished(10000));
        EXPECT_EQ(quorlin.process().exitStatus(), QProcess::NormalExit) << quorlin.output().toStdString();
        EXPECT_EQ(quorlin.process().exitCode(), 0);
        EXPECT_EQ(nameOf(data, "user.shared"), "After");
        const std::optional<WorkflowBuilderSessionSnapshot> stored = session.load();
        ASSERT_TRUE(stored && stored->draft) << quorlin.output().toStdString();
        EXPECT_EQ(stored->draft->name, "After");
        ASSERT_TRUE(stored->original);
        EXPECT_EQ(stored->original->name, "After");
        EXPECT_TRUE(stored->cachedDrafts.isEmpty());
    }
}

// A command stored as disabled is opened as an ordinary one: opening the page stores nothing, and
// when the page goes (the window closed with Ctrl+W) the command is stored enabled again; from then
// on the launcher offers it.
TEST_F(BuilderEndToEndTest, ADisabledCommandOpenedInTheBuilderIsOfferedAgain)
{
    const QString data = m_home.dataFolder();
    ASSERT_TRUE(storeOnlyCommand(data, "user.off", "Zebra Lookup", {{WorkflowStep::Kind::copyText, "z"}}));
    const auto storedEnabled = [&data]() -> std::optional<bool> {
        const WorkflowStore store(data);
        for (const WorkflowDefinition& workflow : store.workflows()) {
            if (workflow.id == "user.off") {
                return workflow.isEnabled;
            }
        }
        return std::nullopt;
    };
    {
        WorkflowStore store(data);
        WorkflowDefinition off = store.workflows().first();
        off.isEnabled = false;
        ASSERT_EQ(store.add(off), std::nullopt);
    }
    ASSERT_EQ(storedEnabled(), false);

    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(openCommandsPage(quorlin)) << quorlin.output().toStdString();
    // Shown as it will be stored (enabled), so not yet saved.
    ASSERT_TRUE(quorlin.waitForText("builder shows \"Zebra Lookup\" unsaved 1"))
        << quorlin.output().toStdString();
    // Well past the quiet save's pause.
    QThread::msleep(1500);
    ASSERT_EQ(storedEnabled(), false) << quorlin.output().toStdString();

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+w"}));
    QDeadlineTimer deadline(5000);
    while (storedEnabled() != true && !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    ASSERT_EQ(storedEnabled(), true) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "Zebra Lookup"}));
    EXPECT_EQ(quorlin.firstRowFor("Zebra Lookup"), "Zebra Lookup") << quorlin.output().toStdString();
}

} // namespace
