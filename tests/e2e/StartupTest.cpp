#include "Support/ReadOnlyFolder.h"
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
#include <QThread>

#include <csignal>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class StartupTest : public TemporaryHomeTest {};

// Starts the program on the private X server, its output and errors read as one. It inherits
// `hangUp` as its SIGHUP disposition (SIG_IGN: as nohup starts it), whatever this test runs under.
void startQuorlin(QProcess& quorlin, const XvfbSession& x, void (*hangUp)(int) = SIG_DFL)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    quorlin.setProcessEnvironment(env);
    quorlin.setProcessChannelMode(QProcess::MergedChannels);
    struct sigaction inherited {};
    struct sigaction previous {};
    inherited.sa_handler = hangUp;
    ::sigaction(SIGHUP, &inherited, &previous);
    quorlin.start(QStringLiteral(QUORLIN_BINARY), {});
    ::sigaction(SIGHUP, &previous, nullptr);
}

// What the program said until it said `text`, or until ten seconds have passed.
QByteArray outputUntil(QProcess& quorlin, const QByteArray& text)
{
    QByteArray output;
    for (QDeadlineTimer deadline(10000); !output.contains(text) && !deadline.hasExpired();) {
        quorlin.waitForReadyRead(100);
        output += quorlin.readAll();
    }
    return output;
}

TEST_F(StartupTest, StartsReadsItsSettingsStaysUpAndEndsCleanlyOnSignals)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();

    // SIGHUP: the terminal it was started from is closed.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess quorlin;
        startQuorlin(quorlin, x);
        ASSERT_TRUE(quorlin.waitForStarted(5000));

        // Still running after a while: it has no window yet and must not quit for lack of one.
        EXPECT_FALSE(quorlin.waitForFinished(1500)) << quorlin.readAll().toStdString();
        ASSERT_EQ(quorlin.state(), QProcess::Running);

        ::kill(pid_t(quorlin.processId()), signal);
        ASSERT_TRUE(quorlin.waitForFinished(5000));
        EXPECT_EQ(quorlin.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(quorlin.exitCode(), 0);
        const QString output = QString::fromUtf8(quorlin.readAll());
        EXPECT_TRUE(output.contains("Quorlin: started")) << output.toStdString();
    }
    // Reading the settings on a fresh install stores the file-search answer, so the preferences exist.
    EXPECT_TRUE(QFileInfo::exists(m_home.configHome() + "/Quorlin/preferences.json"));

    // Started with nohup, it outlives the terminal; SIGTERM still ends it.
    QProcess kept;
    startQuorlin(kept, x, SIG_IGN);
    ASSERT_TRUE(kept.waitForStarted(5000));
    EXPECT_FALSE(kept.waitForFinished(1500)) << kept.readAll().toStdString();
    ::kill(pid_t(kept.processId()), SIGHUP);
    EXPECT_FALSE(kept.waitForFinished(1500)) << "SIGHUP ended a program started with nohup";
    ::kill(pid_t(kept.processId()), SIGTERM);
    ASSERT_TRUE(kept.waitForFinished(5000));
    EXPECT_EQ(kept.exitCode(), 0);
}

TEST_F(StartupTest, FifosInPlaceOfItsFilesNeitherStopStartUpNorTheSignalThatEndsIt)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    // Nothing ever writes into these: a blocking open of any of them would hang the program.
    const QString preferences = m_home.configHome() + "/Quorlin/preferences.json";
    const QStringList fifos{preferences, m_home.dataFolder() + "/usage.json",
                            m_home.dataHome() + "/applications/evil.desktop"};
    for (const QString& fifo : fifos) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(fifo).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    }

    QProcess quorlin;
    startQuorlin(quorlin, x);
    ASSERT_TRUE(quorlin.waitForStarted(5000));
    EXPECT_FALSE(quorlin.waitForFinished(1500));
    const QString output = QString::fromUtf8(quorlin.readAll());
    EXPECT_TRUE(output.contains("Quorlin: started")) << output.toStdString();

    quorlin.terminate();
    const bool ended = quorlin.waitForFinished(5000);
    if (!ended) {
        quorlin.kill();
        quorlin.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "SIGTERM did not end it";
    EXPECT_EQ(quorlin.exitCode(), 0);
    // The settings written at start-up went to a new file; the FIFO was moved aside, not replaced.
    const QStringList aside = QDir(QFileInfo(preferences).absolutePath())
                                  .entryList({"preferences.json.unreadable-*"}, QDir::System);
    EXPECT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFileInfo(preferences).isFile());
}

TEST_F(StartupTest, ASecondLaunchLeavesTheFirstRunningAndEnds)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    // A window manager, as on a desktop: bringing the panel forward then takes a while.
    e2e::WindowManagerSession windowManager(x, m_home);
    ASSERT_TRUE(windowManager.waitUntilRunning());

    QProcess first;
    startQuorlin(first, x);
    ASSERT_TRUE(first.waitForStarted(5000));
    // Fully started: its applications are indexed, so the request shows the panel at once.
    const QByteArray firstOutput = outputUntil(first, "applications indexed");
    ASSERT_TRUE(firstOutput.contains("applications indexed")) << firstOutput.toStdString();

    QProcess second;
    startQuorlin(second, x);
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAll().contains("already running"));
    // The first one has handled the request once its panel is on screen; it still runs after that
    // and after the second's connection is gone.
    QDeadlineTimer deadline(10000);
    while (!runXdotool(x.display(), {"search", "--onlyvisible", "--class", "Quorlin"}) &&
           !deadline.hasExpired() && first.state() == QProcess::Running) {
        QThread::msleep(50);
    }
    EXPECT_TRUE(runXdotool(x.display(), {"search", "--onlyvisible", "--class", "Quorlin"}))
        << first.readAll().toStdString();
    EXPECT_FALSE(first.waitForFinished(1500)) << first.readAll().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}

// Starts the program on the private X server as another login or a shell over SSH would: with a
// runtime folder of its own, or none; on `platform` (off screen: no display to show anything on).
void startQuorlinInSession(QProcess& quorlin, const XvfbSession& x, const std::optional<QString>& runtime,
                           const QString& platform = "xcb")
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", platform);
    if (runtime) {
        QDir().mkpath(*runtime);
        QFile::setPermissions(*runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", *runtime);
    } else {
        env.remove("XDG_RUNTIME_DIR");
    }
    quorlin.setProcessEnvironment(env);
    quorlin.setProcessChannelMode(QProcess::MergedChannels);
    quorlin.start(QStringLiteral(QUORLIN_BINARY), {"--ui-testing-skip-first-run"});
}

// A start from another session finds neither the first's lock file nor its socket, and still does
// not run beside it on the same data folder: on a display it says so in an alert, in its errors in
// any case, and ends with a failure. The first runs on.
TEST_F(StartupTest, ASecondLaunchFromAnotherSessionIsRefusedAndTheFirstRunsOn)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    e2e::WindowManagerSession windowManager(x, m_home);
    ASSERT_TRUE(windowManager.waitUntilRunning());

    QProcess first;
    startQuorlinInSession(first, x, m_home.home() + "/runtime-first");
    ASSERT_TRUE(first.waitForStarted(5000));
    const QByteArray firstOutput = outputUntil(first, "Quorlin: started");
    ASSERT_TRUE(firstOutput.contains("Quorlin: started")) << firstOutput.toStdString();
    const QString told = "Quorlinはこのデータフォルダですでに動いています";

    // Another login on the same display: the alert is answered with Return.
    QProcess second;
    startQuorlinInSession(second, x, m_home.home() + "/runtime-second");
    ASSERT_TRUE(second.waitForStarted(5000));
    const QStringList alert{
        "search",  "--sync", "--onlyvisible", "--pid", QString::number(second.processId()),
        "--class", "Quorlin"};
    EXPECT_TRUE(runXdotool(x.display(), alert)) << "no alert shown";
    // The answer's own status is not the judgement: Return closes the alert and ends the program
    // while xdotool may still be looking at its window. The program ending is.
    runXdotool(x.display(), alert + QStringList{"windowactivate", "--sync", "key", "Return"});
    ASSERT_TRUE(second.waitForFinished(5000));
    QString output = QString::fromUtf8(second.readAll());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(told)) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::number(first.processId()))) << output.toStdString();
    EXPECT_FALSE(output.contains("Quorlin: started")) << output.toStdString();

    // A shell over SSH: no runtime folder, and no screen to look at.
    QProcess third;
    startQuorlinInSession(third, x, std::nullopt, "offscreen");
    ASSERT_TRUE(third.waitForFinished(5000));
    output = QString::fromUtf8(third.readAll());
    EXPECT_EQ(third.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(told)) << output.toStdString();
    EXPECT_FALSE(output.contains("Quorlin: started")) << output.toStdString();

    // Over SSH without a display at all (Qt would load its X11 platform and find no X server): the
    // start still ends with its own answer in its errors, never in Qt's abort for want of a display.
    // From another session it is refused; from the first's own it hands over, as with a display.
    const struct {
        std::optional<QString> runtime;
        int status;
        QString said;
    } withoutDisplay[] = {
        {std::nullopt, 1, told},
        {m_home.home() + "/runtime-first", 0, "already running"},
    };
    for (const auto& each : withoutDisplay) {
        SCOPED_TRACE(each.runtime.value_or("no runtime folder").toStdString());
        QProcess headless;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable :
             {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"}) {
            env.remove(variable);
        }
        if (each.runtime) {
            env.insert("XDG_RUNTIME_DIR", *each.runtime);
        }
        headless.setProcessEnvironment(env);
        headless.start(QStringLiteral(QUORLIN_BINARY), {"--ui-testing-skip-first-run"});
        ASSERT_TRUE(headless.waitForFinished(10000));
        const QString errors = QString::fromUtf8(headless.readAllStandardError());
        EXPECT_EQ(headless.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(headless.exitCode(), each.status) << errors.toStdString();
        EXPECT_TRUE(errors.contains(each.said)) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Quorlin: started")) << errors.toStdString();
    }

    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}

// Starts the program with `display` (the X11 platform, as Qt chooses it outside a Wayland session)
// and `runtime` as its runtime folder, and waits for it to end.
void runQuorlinOnDisplay(QProcess& quorlin, const QString& display, const QString& runtime,
                         const QStringList& arguments = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
        env.remove(variable);
    }
    env.insert("DISPLAY", display);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    quorlin.setProcessEnvironment(env);
    quorlin.start(QStringLiteral(QUORLIN_BINARY), QStringList{"--ui-testing-skip-first-run"} + arguments);
    EXPECT_TRUE(quorlin.waitForFinished(10000));
}

// A display that is gone (the SSH session that forwarded it has ended) never ends a start in Qt's
// abort: with Quorlin running, a start from its session hands over to it and one from another is
// refused, as without a display; with none running, the start says it cannot reach the display.
// Whether the display comes from DISPLAY or from -display.
TEST_F(StartupTest, AStartWhoseDisplayIsGoneHandsOverOrEndsWithItsOwnWord)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    const QString dead = XvfbSession::displayWithNoServer();
    ASSERT_FALSE(dead.isEmpty());
    const QString cannotReach = "ディスプレイ " + dead + " に接続できません";

    const struct {
        QString display;
        QStringList arguments;
    } nobodyRuns[] = {{dead, {}}, {x.display(), {"--display", dead}}, {x.display(), {"-display", dead}}};
    for (const auto& each : nobodyRuns) {
        SCOPED_TRACE((QStringList{each.display} + each.arguments).join(' ').toStdString());
        QProcess alone;
        runQuorlinOnDisplay(alone, each.display, m_home.home() + "/runtime-first", each.arguments);
        const QString errors = QString::fromUtf8(alone.readAllStandardError());
        EXPECT_EQ(alone.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(alone.exitCode(), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains(cannotReach)) << errors.toStdString();
    }

    QProcess first;
    startQuorlinInSession(first, x, m_home.home() + "/runtime-first");
    ASSERT_TRUE(first.waitForStarted(5000));
    const QByteArray firstOutput = outputUntil(first, "Quorlin: started");
    ASSERT_TRUE(firstOutput.contains("Quorlin: started")) << firstOutput.toStdString();
    const struct {
        QString runtime;
        int status;
        QString said;
    } whileItRuns[] = {
        {m_home.home() + "/runtime-first", 0, "already running"},
        {m_home.home() + "/runtime-other", 1, "Quorlinはこのデータフォルダですでに動いています"},
    };
    for (const auto& each : whileItRuns) {
        SCOPED_TRACE(each.runtime.toStdString());
        QProcess second;
        runQuorlinOnDisplay(second, dead, each.runtime);
        const QString errors = QString::fromUtf8(second.readAllStandardError());
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(second.exitCode(), each.status) << errors.toStdString();
        EXPECT_TRUE(errors.contains(each.said)) << errors.toStdString();
        EXPECT_FALSE(errors.contains(cannotReach)) << errors.toStdString();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}

// What stands in the lock file's place where no lock can be taken (a FIFO; a file this user may
// not open, as a start with sudo -E leaves it) refuses the start by the file's name: never two
// programs on one folder, and never a start that waits on the FIFO. Root opens any file, so as
// root the start is made as another user, in a home of that user.
TEST_F(StartupTest, ALockFileNoLockCanBeTakenOnRefusesTheStartByName)
{
    const QString lockFile = m_home.dataFolder() + "/.instance.lock";
    const bool root = ::geteuid() == 0;
    for (const char* kind : {"fifo", "not openable"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(QDir().mkpath(m_home.dataFolder()));
        QFile::remove(lockFile);
        QString said;
        if (QByteArray(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
            said = "が、ファイルではなく名前付きパイプやフォルダなどになっています";
        } else {
            QFile file(lockFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), root ? 0600 : 0), 0);
            said = "を開く権限がありません";
        }
        QProcess quorlin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        const QString runtime = m_home.home() + "/runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);
        quorlin.setProcessEnvironment(env);
        quorlin.setProcessChannelMode(QProcess::MergedChannels);
        if (root && QByteArray(kind) == "not openable") {
            // The user "nobody" owns the home, as a user owns theirs; root owns the lock file.
            ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(m_home.home()).path()).constData(), 0755), 0);
            QProcess owner;
            owner.start("chown", {"-R", "65534:65534", m_home.home()});
            ASSERT_TRUE(owner.waitForFinished(10000));
            ASSERT_EQ(::chown(QFile::encodeName(lockFile).constData(), 0, 0), 0);
            quorlin.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QUORLIN_BINARY,
                                      "--ui-testing-skip-first-run"});
        } else {
            quorlin.start(QStringLiteral(QUORLIN_BINARY), {"--ui-testing-skip-first-run"});
        }
        ASSERT_TRUE(quorlin.waitForFinished(10000)) << "the start waits";
        const QString output = QString::fromUtf8(quorlin.readAll());
        EXPECT_EQ(quorlin.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(quorlin.exitCode(), 1) << output.toStdString();
        EXPECT_TRUE(output.contains("（" + lockFile + "）" + said)) << output.toStdString();
        EXPECT_FALSE(output.contains("Quorlin: started")) << output.toStdString();
    }
}

// A runtime folder the program cannot write (a read-only mount; none, with a read-only temporary
// folder) keeps only the way for a later start to reach it: it starts, says so in its log, and
// still holds the data folder, so that a start from elsewhere is refused.
TEST_F(StartupTest, AStartWithARuntimeFolderItCannotWriteRunsWhileNothingHoldsTheDataFolder)
{
    const QString why = ReadOnlyFolder::unavailable();
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    const QString unwritable = m_home.home() + "/read-only";
    ASSERT_TRUE(QDir().mkpath(unwritable));
    const ReadOnlyFolder readOnly(unwritable);
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        SCOPED_TRACE(variable);
        QProcess quorlin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("XDG_RUNTIME_DIR");
        env.insert(variable, unwritable);
        quorlin.setProcessEnvironment(env);
        quorlin.setProcessChannelMode(QProcess::MergedChannels);
        readOnly.start(quorlin, QStringLiteral(QUORLIN_BINARY), {"--ui-testing-skip-first-run"});
        ASSERT_TRUE(quorlin.waitForStarted(5000));
        const QByteArray output = outputUntil(quorlin, "Quorlin: started");
        ASSERT_TRUE(output.contains("Quorlin: started")) << output.toStdString();
        EXPECT_TRUE(output.contains("Quorlin: the instance lock file " + unwritable.toUtf8()))
            << output.toStdString();
        EXPECT_TRUE(output.contains("Read-only file system") || output.contains("Permission denied"))
            << output.toStdString();

        QProcess elsewhere;
        startQuorlinInSession(elsewhere, x, m_home.home() + "/runtime-elsewhere", "offscreen");
        ASSERT_TRUE(elsewhere.waitForFinished(5000));
        const QString refused = QString::fromUtf8(elsewhere.readAll());
        EXPECT_EQ(elsewhere.exitCode(), 1) << refused.toStdString();
        EXPECT_TRUE(refused.contains("Quorlinはこのデータフォルダですでに動いています"))
            << refused.toStdString();

        EXPECT_EQ(quorlin.state(), QProcess::Running);
        quorlin.terminate();
        ASSERT_TRUE(quorlin.waitForFinished(5000));
        EXPECT_EQ(quorlin.exitCode(), 0);
    }
}

// The first start of a new version backs the data up while the program is already usable: the
// hot key opens the panel during a long copy, and a quit meanwhile waits for the backup to be
// whole before the program ends.
TEST_F(StartupTest, TheHotKeyWorksDuringTheUpdateBackupAndQuittingWaitsForIt)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    const QByteArray websites =
        R"({"schemaVersion": 1, "websites": [{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "name": "News", "urlString": "https://news.example.com", "aliases": [], "tags": []}]})";
    m_home.writeFile(".local/share/Quorlin Public/websites.json", websites);
    m_home.writeFile(
        ".config/Quorlin/preferences.json",
        R"({"schemaVersion": 1, "values": {"updateDataBackup.lastPreparedVersion": {"string": "0.1-1"}}})");
    // The copy waits while this file exists: a backup as long as the test needs.
    const QString hold = m_home.writeFile("hold-backup", "");
    qputenv("QUORLIN_UPDATE_BACKUP_HOLD", hold.toUtf8());
    e2e::RunningQuorlin quorlin(x, m_home);
    qunsetenv("QUORLIN_UPDATE_BACKUP_HOLD");
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("Quorlin: started")) << quorlin.output().toStdString();

    ASSERT_TRUE(runXdotool(x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    const QDir root(m_home.dataHome() + "/Quorlin Update Backups");
    EXPECT_TRUE(root.entryList({"backup-*"}, QDir::Dirs).isEmpty());

    // Quit during the copy: the program stays until the backup is whole.
    quorlin.process().terminate();
    EXPECT_FALSE(quorlin.process().waitForFinished(1000));
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
    QFile::remove(hold);
    ASSERT_TRUE(quorlin.process().waitForFinished(10000)) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().exitCode(), 0);
    const QStringList made = root.entryList({"backup-*"}, QDir::Dirs);
    ASSERT_EQ(made.size(), 1) << quorlin.output().toStdString();
    EXPECT_TRUE(made.first().contains("-0.1-1-to-")) << made.first().toStdString();
    EXPECT_EQ(readWholeFile(root.filePath(made.first() + "/websites.json")), websites);
    EXPECT_FALSE(readWholeFile(m_home.configHome() + "/Quorlin/preferences.json").contains("0.1-1"));
}

} // namespace
