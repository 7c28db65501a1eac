/*
 * Runs small shell scripts through the runner and checks which paths it accepts, what a script is
 * given, and how its end is told. The fixture writes the scripts into a Scripts folder inside a
 * temporary directory, starts them and turns the event loop until the callback answers; no error
 * means success. The answer and the end of the process are separate events: after a timeout the
 * callback may come first, so those tests also wait for activeProcessCount() to reach 0.
 */
#include "Services/ApprovedScriptRunner.h"
#include "Models/WorkflowValidationError.h"
#include "Support/Eventually.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

class ApprovedScriptRunnerTest : public ::testing::Test {
protected:
    QString scripts() const { return m_dir.path() + "/Scripts"; }

    // Puts the shell line before the body and makes missing subfolders, so "tools/run" works
    // without further setup. With executable false the owner's execute bit isn't added, which is
    // what the refusal of notes.txt rests on.
    QString writeScript(const QString& relativePath, const QByteArray& body, bool executable = true) const
    {
        const QString path = scripts() + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        if (executable) {
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        }
        return path;
    }

    // Runs a script through the event loop and gives its result.
    std::optional<WorkflowStepError> run(ApprovedScriptRunner& runner, const QString& path,
                                         const QString& query = "in")
    {
        bool answered = false;
        std::optional<WorkflowStepError> result;
        runner.run(path, query, [&](std::optional<WorkflowStepError> error) {
            EXPECT_FALSE(answered) << "answered twice";
            answered = true;
            result = std::move(error);
        });
        const QDeadlineTimer deadline(30s);
        while (!answered && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(answered);
        return result;
    }

    // Processing events by hand doesn't carry out deleteLater(), so the deferred deletions are
    // sent explicitly. The wait gives up quietly after 10 seconds; callers check the count
    // themselves.
    static void waitUntilReaped(const ApprovedScriptRunner& runner)
    {
        const QDeadlineTimer deadline(10s);
        while (runner.activeProcessCount() > 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QTemporaryDir m_dir;
    TemporaryHome m_home;
};

// The one error expected for every refused path, whether it leaves the folder, is missing or can't
// be executed.
const WorkflowStepError unsafe(FailureReason("許可されたScriptsフォルダ外のスクリプトは実行できません。",
                                             "Scripts outside the allowed Scripts folder can’t be run."));

TEST_F(ApprovedScriptRunnerTest, ExitStatusDecides)
{
    ApprovedScriptRunner runner(scripts());
    writeScript("ok.sh", "exit 0");
    writeScript("tools/run", "exit 0");
    writeScript("fails.sh", "exit 1");
    // $$ is the shell's own process id, so the script dies by a signal instead of exiting. That
    // must be told with the same code as a non-zero exit.
    writeScript("killed.sh", "kill -9 $$");
    EXPECT_EQ(run(runner, "ok.sh"), std::nullopt);
    EXPECT_EQ(run(runner, "tools/run"), std::nullopt);
    EXPECT_EQ(run(runner, "fails.sh"), WorkflowStepError(WorkflowStepError::Code::executableLoad));
    EXPECT_EQ(run(runner, "killed.sh"), WorkflowStepError(WorkflowStepError::Code::executableLoad));
}

// A script the system cannot start (its interpreter is missing) is told in the interface's language:
// the Japanese sentence is whole without the process library's English words.
TEST_F(ApprovedScriptRunnerTest, AScriptThatCannotStartIsToldInTheInterfaceLanguage)
{
    ApprovedScriptRunner runner(scripts());
    const QString path = writeScript("orphan.sh", "exit 0");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // ReadWrite doesn't empty the file, so this writes over its start and keeps the execute bit.
    // The 23 new bytes cover the 17 old ones ("#!/bin/sh", "exit 0" and their line ends), leaving
    // nothing of the old script.
    file.write("#!/no/such/interpreter\n");
    file.close();
    const auto error = run(runner, "orphan.sh");
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->errorDescription(AppLanguage::japanese).contains(QRegularExpression("[A-Za-z]")))
        << error->errorDescription(AppLanguage::japanese).toStdString();
    EXPECT_TRUE(error->errorDescription(AppLanguage::english).startsWith("The script couldn’t be started"));
}

TEST_F(ApprovedScriptRunnerTest, OnlyExecutablesInsideTheFolderRun)
{
    ApprovedScriptRunner runner(scripts());
    writeScript("ok.sh", "exit 0");
    writeScript("notes.txt", "exit 0", false);
    QDir().mkpath(m_dir.path() + "/outside");
    QFile outside(m_dir.path() + "/outside/evil.sh");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("#!/bin/sh\nexit 0\n");
    outside.close();
    // The outside script is executable, so its refusal can rest only on where it lies, also when a
    // link inside the folder leads to it.
    outside.setPermissions(outside.permissions() | QFile::ExeOwner);
    ASSERT_TRUE(QFile::link(outside.fileName(), scripts() + "/link.sh"));
    ASSERT_TRUE(QFile::link(m_dir.path() + "/outside", scripts() + "/linked-folder"));

    for (const QString path : {"../outside/evil.sh", "link.sh", "linked-folder/evil.sh", "notes.txt",
                               "missing.sh", "", ".", "tools/../../outside/evil.sh"}) {
        EXPECT_EQ(runner.resolve(path), std::nullopt) << path.toStdString();
        EXPECT_EQ(run(runner, path), unsafe) << path.toStdString();
    }
    // No tools folder exists in this test, so the path resolves only if "tools/.." is dropped as
    // text before the file system is asked. The result is canonical, with links in the temporary
    // path followed.
    EXPECT_EQ(runner.resolve("tools/../ok.sh"), QFileInfo(scripts() + "/ok.sh").canonicalFilePath());
}

TEST_F(ApprovedScriptRunnerTest, ScriptsGetTheInputAndAMinimalEnvironment)
{
    ApprovedScriptRunner runner(scripts());
    const QString report = m_dir.path() + "/report";
    // $# shows how many arguments arrived. ${LANG:+set} prints "set" for whatever language is
    // given, and ${HOME:-none} prints "none" when the variable is unset or empty, so the report
    // doesn't depend on the machine.
    writeScript(
        "env.sh",
        QString("printf '%s|%s|%s|%s|%s|%s' \"$#\" \"$1\" \"$PATH\" \"${LANG:+set}\" \"${HOME:-none}\" "
                "\"${XDG_DATA_HOME:-none}\" > '%1'")
            .arg(report)
            .toUtf8());
    // Spaces, quotes and $( ) must arrive as one argument, letter for letter: a count of 1 and the
    // same text show that no shell took the query apart.
    EXPECT_EQ(run(runner, "env.sh", "a b; $(rm -rf x) 'q'"), std::nullopt);
    EXPECT_EQ(QString::fromUtf8(readWholeFile(report)),
              "1|a b; $(rm -rf x) 'q'|/usr/bin:/bin:/usr/sbin:/sbin|set|none|none");
}

TEST_F(ApprovedScriptRunnerTest, ChattyScriptsDoNotStall)
{
    ApprovedScriptRunner runner(scripts()); // the real time limit: a stall would end as a timeout
    // Two megabytes go to standard output and then one to standard error, far more than a pipe
    // usually holds. A runner that left either unread would block the script in the middle of a
    // write.
    writeScript("chatty.sh", "head -c 2097152 /dev/zero; head -c 1048576 /dev/zero >&2; exit 0");
    EXPECT_EQ(run(runner, "chatty.sh"), std::nullopt);
}

TEST_F(ApprovedScriptRunnerTest, TimeLimitTerminatesThenKillsAndReaps)
{
    ApprovedScriptRunner runner(scripts(), nullptr, 300ms, 300ms);
    writeScript("slow.sh", "exec sleep 60");
    // An ignored signal stays ignored across exec, so sleep doesn't react to TERM either and only
    // the later kill can end it. In slow.sh, exec lets TERM reach sleep itself.
    writeScript("stubborn.sh", "trap '' TERM\nexec sleep 60");
    for (const QString script : {"slow.sh", "stubborn.sh"}) {
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(run(runner, script), WorkflowStepError(WorkflowStepError::Code::userCancelled));
        EXPECT_LT(elapsed.elapsed(), 5000);
        waitUntilReaped(runner);
        EXPECT_EQ(runner.activeProcessCount(), 0) << script.toStdString();
    }
}

// The step's answer may show an alert and wait in its loop; the stopped script ends and is reaped
// meanwhile, its process and timers freed. The runner touches nothing of them after answering, and
// the script is still reaped.
TEST_F(ApprovedScriptRunnerTest, AnAnswerThatWaitsWhileTheStoppedScriptIsReapedIsSafe)
{
    ApprovedScriptRunner runner(scripts(), nullptr, 200ms, 300ms);
    writeScript("slow.sh", "exec sleep 60");
    bool answered = false;
    std::optional<WorkflowStepError> result;
    bool reapedWhileOpen = false;
    runner.run("slow.sh", "in", [&](std::optional<WorkflowStepError> error) {
        answered = true;
        result = std::move(error);
        // The alert: open until the script is gone, as a user slow to answer leaves it.
        QEventLoop alert;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &alert, [&] {
            if (runner.activeProcessCount() == 0) {
                reapedWhileOpen = true;
                alert.quit();
            }
        });
        look.start(10);
        // Closes the loop after 10 seconds if the script is never reaped, so the test fails on
        // reapedWhileOpen instead of hanging.
        QTimer::singleShot(10000, &alert, &QEventLoop::quit);
        alert.exec();
    });
    ASSERT_TRUE(eventually([&answered] { return answered; }, 30000));
    EXPECT_EQ(result, WorkflowStepError(WorkflowStepError::Code::userCancelled));
    EXPECT_TRUE(reapedWhileOpen);
    // Whatever the runner left (a timer started on freed memory) would act now.
    ASSERT_TRUE(afterTimersDueWithin(600));
    EXPECT_EQ(runner.activeProcessCount(), 0);
}

} // namespace
