#include "App/ApplicationLifecycleController.h"
#include "Platform/Linux/QtAlertPresenter.h"
#include "Platform/Linux/SingleInstanceLock.h"
#include "Services/LaunchAtLoginService.h"
#include "Support/Eventually.h"
#include "Support/TemporaryHome.h"
#include "Views/Shared/ScreenFittedSheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <memory>

namespace {

TEST(ApplicationRestartPlanTest, WaitsWithAPosixLoopAndPassesThePathAsAnArgument)
{
    const auto plan = ApplicationRestartPlan::make("/opt/my apps/quorlin;rm -rf ~", 4242);
    EXPECT_EQ(plan.executableURL, "/bin/sh");
    ASSERT_EQ(plan.arguments.size(), 5);
    EXPECT_EQ(plan.arguments[0], "-c");
    EXPECT_EQ(plan.arguments[2], "quorlin-restart");
    EXPECT_EQ(plan.arguments[3], "4242");
    EXPECT_EQ(plan.arguments[4], "/opt/my apps/quorlin;rm -rf ~");
    EXPECT_FALSE(plan.arguments[1].contains("{1..100}"));
}

TEST(ApplicationRestartPlanTest, WaitScriptReallyWaitsForTheOldProcessThenStartsTheProgram)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("started with 'quotes' $HOME");
    // A stand-in old process that lives for a short while.
    QProcess old;
    old.start("sleep", {"0.4"});
    ASSERT_TRUE(old.waitForStarted());

    QElapsedTimer timer;
    timer.start();
    QProcess waiter;
    const auto plan = ApplicationRestartPlan::make("/usr/bin/touch", old.processId());
    QStringList args = plan.arguments;
    args.append(marker); // the program gets its own arguments untouched
    waiter.start(plan.executableURL, args);
    ASSERT_TRUE(waiter.waitForStarted());
    old.waitForFinished();
    ASSERT_TRUE(waiter.waitForFinished(8000));
    EXPECT_EQ(waiter.exitCode(), 0);
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_TRUE(QFile::exists(marker));
}

// What a restart starts: the program again with every argument it was started with (Qt's own
// options among them), each as it was; the waiting shell gets them after the program path.
TEST(ApplicationRestartPlanTest, ARestartPassesOnTheArgumentsTheProgramWasStartedWith)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QStringList given{"-platform", "xcb", "--ui-testing-skip-first-run", "a 'b' $HOME;", ""};
    ApplicationLifecycleController::rememberLaunchArguments(QStringList{"quorlin"} + given);
    const auto planned = ApplicationLifecycleController::restartPlan(QCoreApplication::applicationFilePath());
    ApplicationLifecycleController::rememberLaunchArguments({});
    const auto* plan = std::get_if<ApplicationRestartPlan>(&planned);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->executableURL, "/bin/sh");
    EXPECT_EQ(plan->arguments.mid(0, 4),
              (QStringList{"-c", ApplicationRestartPlan::waitScript(), "quorlin-restart",
                           QString::number(QCoreApplication::applicationPid())}));
    EXPECT_EQ(plan->arguments.mid(4), QStringList{program} + given);
}

TEST(ApplicationLifecycleErrorTest, RestartRefusesAMissingProgramWithItsPath)
{
    const auto error = ApplicationLifecycleController::restart("/nonexistent/Quorlin");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, ApplicationLifecycleError::Kind::invalidAppBundle);
    EXPECT_EQ(error->description(), "Quorlinのアプリ本体を確認できませんでした（/nonexistent/Quorlin）。");
    // A start that fails is told wholly in each language.
    const ApplicationLifecycleError notStarted{ApplicationLifecycleError::Kind::relaunchFailed, "/bin/sh",
                                               ENOENT};
    EXPECT_EQ(notStarted.description(AppLanguage::japanese),
              "Quorlinを開き直せませんでした。/bin/shを起動できませんでした（見つかりません）。");
    EXPECT_EQ(notStarted.description(AppLanguage::english),
              "Couldn’t start Quorlin again. /bin/sh couldn’t be started (not found).");
}

// An instance lock in `dir`: the session's lock file and socket named `session`, and the data
// folder's lock.
std::unique_ptr<SingleInstanceLock> sessionLock(const QTemporaryDir& dir, const QString& session)
{
    return std::make_unique<SingleInstanceLock>(
        dir.filePath(session + ".lock"), dir.filePath(session + ".socket"), nullptr,
        SingleInstanceLock::kIdleTimeoutMilliseconds, dir.filePath("data/.instance.lock"));
}

TEST(SingleInstanceTest, SecondInstanceActivatesTheFirstAndStops)
{
    QTemporaryDir dir;
    const auto firstLock = sessionLock(dir, "q");
    const auto secondLock = sessionLock(dir, "q");
    SingleInstanceLock& first = *firstLock;
    SingleInstanceLock& second = *secondLock;
    QSignalSpy activated(&first, &SingleInstanceLock::activationRequested);

    EXPECT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(
                  QString("app.quorlin.launcher"), first),
              SingleInstanceLaunch::launch);
    EXPECT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(
                  QString("app.quorlin.launcher"), second),
              SingleInstanceLaunch::handedOver);
    EXPECT_TRUE(activated.wait(3000));

    // Without a bundle identifier start-up always goes on.
    EXPECT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(std::nullopt, second),
              SingleInstanceLaunch::launch);
}

// A start from another session has its own runtime folder, so it cannot reach the first: it is
// refused, and told which data folder and which process hold it.
TEST(SingleInstanceTest, AStartFromAnotherSessionOnTheSameDataFolderIsRefusedAndSaysWhoRuns)
{
    QTemporaryDir dir;
    const auto firstLock = sessionLock(dir, "a");
    const auto secondLock = sessionLock(dir, "b");
    SingleInstanceLock& first = *firstLock;
    SingleInstanceLock& second = *secondLock;
    ASSERT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(
                  QString("app.quorlin.launcher"), first),
              SingleInstanceLaunch::launch);
    EXPECT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(
                  QString("app.quorlin.launcher"), second),
              SingleInstanceLaunch::refused);
    const auto holder = second.dataFolderHolder();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->pid, QCoreApplication::applicationPid());

    const DataFolderLock::Holder known{4242, "desk"};
    const AlertRequest japanese = ApplicationLifecycleController::alreadyRunningAlert(
        "/home/me/Quorlin Public", known, AppLanguage::japanese);
    EXPECT_EQ(japanese.title, "Quorlinはこのデータフォルダですでに動いています");
    EXPECT_TRUE(japanese.detail.startsWith(
        "同じデータフォルダ（/home/me/Quorlin Public）を使うQuorlinが、別のログインかセッションで動いています"
        "（deskのプロセス4242）。"))
        << japanese.detail.toStdString();
    EXPECT_EQ(japanese.buttons, QStringList{"OK"});
    const AlertRequest english = ApplicationLifecycleController::alreadyRunningAlert(
        "/home/me/Quorlin Public", std::nullopt, AppLanguage::english);
    EXPECT_EQ(english.title, "Quorlin Is Already Running for This Data Folder");
    EXPECT_TRUE(
        english.detail.startsWith("Another Quorlin is running with the same data folder (/home/me/Quorlin "
                                  "Public), in another login or session. "))
        << english.detail.toStdString();
}

// A runtime folder where the lock file cannot be made (here a file in the folder's place; a
// read-only one or one of another user alike) is no reason to stay off: the start runs, holding the
// data folder, and only a later start on that folder is refused.
TEST(SingleInstanceTest, AStartWhoseRuntimeLockCannotBeMadeRunsUnlessTheDataFolderIsHeld)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("runtime"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto unwritableLock = [&dir] {
        return std::make_unique<SingleInstanceLock>(
            dir.filePath("runtime/q.lock"), dir.filePath("runtime/q.socket"), nullptr,
            SingleInstanceLock::kIdleTimeoutMilliseconds, dir.filePath("data/.instance.lock"));
    };
    const auto first = unwritableLock();
    EXPECT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(
                  QString("app.quorlin.launcher"), *first),
              SingleInstanceLaunch::launch);
    for (const auto& second : {unwritableLock(), sessionLock(dir, "b")}) {
        EXPECT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(
                      QString("app.quorlin.launcher"), *second),
                  SingleInstanceLaunch::refused);
        ASSERT_TRUE(second->dataFolderHolder());
        EXPECT_EQ(second->dataFolderHolder()->pid, QCoreApplication::applicationPid());
    }
}

// A link in the lock file's place refuses the start, and the alert names the file.
TEST(SingleInstanceTest, ALinkInTheDataFoldersLockFilesPlaceRefusesTheStartByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.txt"), dir.filePath("data/.instance.lock")));
    const auto lock = sessionLock(dir, "a");
    EXPECT_EQ(ApplicationLifecycleController::continueLaunchingAsSingleInstance(
                  QString("app.quorlin.launcher"), *lock),
              SingleInstanceLaunch::refusedLockFileUnusable);
    EXPECT_EQ(lock->dataFolderLockUnusable(), DataFolderLock::Unusable::link);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere.txt")));

    const QString lockFile = "/home/me/Quorlin Public/.instance.lock";
    const struct {
        DataFolderLock::Unusable why;
        QString japanese;
        QString english;
    } reasons[] = {
        {DataFolderLock::Unusable::link,
         "データフォルダのロックファイル（/home/me/Quorlin "
         "Public/.instance.lock）が、ファイルではなくリンクになっています。",
         "The data folder’s lock file (/home/me/Quorlin Public/.instance.lock) is a link, not a file."},
        {DataFolderLock::Unusable::notAFile,
         "データフォルダのロックファイル（/home/me/Quorlin "
         "Public/.instance.lock）が、ファイルではなく名前付きパイプ",
         "The data folder’s lock file (/home/me/Quorlin Public/.instance.lock) is not a file but a named "
         "pipe"},
        {DataFolderLock::Unusable::notOpenable,
         "データフォルダのロックファイル（/home/me/Quorlin Public/.instance.lock）を開く権限がありません。",
         "Quorlin isn’t allowed to open the data folder’s lock file (/home/me/Quorlin "
         "Public/.instance.lock)."},
    };
    for (const auto& reason : reasons) {
        SCOPED_TRACE(int(reason.why));
        const AlertRequest japanese = ApplicationLifecycleController::unusableLockFileAlert(
            lockFile, reason.why, AppLanguage::japanese);
        EXPECT_EQ(japanese.title, "Quorlinを起動できません");
        EXPECT_TRUE(japanese.detail.startsWith(reason.japanese)) << japanese.detail.toStdString();
        const AlertRequest english =
            ApplicationLifecycleController::unusableLockFileAlert(lockFile, reason.why, AppLanguage::english);
        EXPECT_EQ(english.title, "Quorlin Can’t Start");
        EXPECT_TRUE(english.detail.startsWith(reason.english)) << english.detail.toStdString();
        EXPECT_EQ(english.buttons, QStringList{"OK"});
    }

    // As the user meets it, a picture of each in each language.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    const char* const names[] = {"lock-file-is-a-link", "lock-file-is-not-a-file",
                                 "lock-file-cannot-be-opened"};
    for (const auto& reason : reasons) {
        for (const AppLanguage language : AppLanguage::allCases()) {
            bool shown = false;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                box->adjustSize();
                shown = box->grab().save(folder + "/" + names[int(reason.why)] + "-" + language.rawValue() +
                                         ".png");
                box->buttons().first()->click();
            });
            QtAlertPresenter(ScreenFittedSheet::room)
                .run(ApplicationLifecycleController::unusableLockFileAlert(
                    QDir(dir.filePath("data")).filePath(".instance.lock"), reason.why, language));
            EXPECT_TRUE(shown);
        }
    }
}

TEST(SingleInstanceTest, OnlyTheExactActivateMessageCounts)
{
    QTemporaryDir dir;
    SingleInstanceLock running(dir.filePath("q.lock"), dir.filePath("q.socket"));
    ASSERT_EQ(running.acquire(), SingleInstanceLock::Acquisition::taken);
    QSignalSpy activated(&running, &SingleInstanceLock::activationRequested);
    for (const QByteArray& message :
         {QByteArray("activate"), QByteArray("activate\nquit\n"), QByteArray("open /etc\n")}) {
        QLocalSocket socket;
        socket.connectToServer(running.socketPath());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        // The server has read all that came and let the connection go.
        ASSERT_TRUE(eventually([&] { return running.findChildren<QLocalSocket*>().isEmpty(); }));
    }
    EXPECT_EQ(activated.count(), 0);
    // The exact message, sent after them, activates exactly once. The server ends that exchange once
    // it has read it, and it took the connections before it first: once it has let them all go, it
    // has read them all, so none of those counted.
    QLocalSocket exact;
    exact.connectToServer(running.socketPath());
    ASSERT_TRUE(exact.waitForConnected(1000));
    exact.write("activate\n");
    exact.waitForBytesWritten(1000);
    ASSERT_TRUE(eventually([&] {
        return exact.state() == QLocalSocket::UnconnectedState &&
               running.findChildren<QLocalSocket*>().isEmpty();
    }));
    EXPECT_EQ(activated.count(), 1);
}

TEST(EndSheetsTest, InnerSheetEndsBeforeTheOuterOne)
{
    QWidget window;
    window.show();
    auto* outer = new QDialog(&window);
    outer->setWindowModality(Qt::WindowModal);
    outer->show();
    auto* inner = new QDialog(outer);
    inner->setWindowModality(Qt::WindowModal);
    inner->show();
    QStringList order;
    QObject::connect(inner, &QDialog::rejected, [&] { order << "inner"; });
    QObject::connect(outer, &QDialog::rejected, [&] { order << "outer"; });

    ApplicationLifecycleController::endSheets(&window);

    EXPECT_EQ(order, QStringList({"inner", "outer"}));
    EXPECT_FALSE(outer->isVisible());
}

// Quitting from the tray while an alert of the launcher waits in its own loop: the alert is closed
// unanswered and what asked it goes on before the program ends, as is an alert that belongs to no
// window.
TEST(EndSheetsTest, QuittingClosesTheAlertsThatWaitForAnAnswer)
{
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel.show();
    QtAlertPresenter presenter;
    AlertRequest request;
    request.title = "Webページを開きますか？";
    request.buttons = {"実行", "キャンセル"};
    QMessageBox lone; // an alert shown while no window of the program was in front
    lone.setWindowModality(Qt::WindowModal);
    QSignalSpy loneRejected(&lone, &QDialog::rejected);
    QTimer::singleShot(0, [&lone] {
        lone.open();
        // The tray's Quit, chosen while both wait (the test's loops go on: the quit itself left out).
        QTimer::singleShot(0, [] { ApplicationLifecycleController::endEverySheet(); });
    });
    EXPECT_EQ(presenter.run(request), -1);
    EXPECT_EQ(loneRejected.count(), 1);
    EXPECT_FALSE(lone.isVisible());
}

using LaunchAtLoginTest = TemporaryHomeTest;

TEST_F(LaunchAtLoginTest, WritesAndRemovesTheAutostartEntry)
{
    EXPECT_EQ(LaunchAtLoginService::state(), LaunchAtLoginService::State::disabled);
    ASSERT_EQ(LaunchAtLoginService::setEnabled(true, "/opt/my apps/quorlin"), std::nullopt);
    EXPECT_EQ(LaunchAtLoginService::state(), LaunchAtLoginService::State::enabled);
    EXPECT_TRUE(readWholeFile(LaunchAtLoginService::autostartEntryPath())
                    .contains("Exec=\"/opt/my apps/quorlin\"\n"));
    ASSERT_EQ(LaunchAtLoginService::setEnabled(false, "/opt/my apps/quorlin"), std::nullopt);
    EXPECT_EQ(LaunchAtLoginService::state(), LaunchAtLoginService::State::disabled);
    EXPECT_EQ(LaunchAtLoginService::execLine("/a\"b$c"), "\"/a\\\\\"b\\\\$c\"");
}

} // namespace
