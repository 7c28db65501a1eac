#include "Platform/Linux/SingleInstanceLock.h"
#include "Support/ReadOnlyFolder.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

class SingleInstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_running.acquire(), SingleInstanceLock::Acquisition::taken); }

    std::unique_ptr<QLocalSocket> connected()
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_running.socketPath());
        EXPECT_TRUE(socket->waitForConnected(1000));
        return socket;
    }

    qsizetype serverSideConnections() const
    {
        return m_running.findChildren<QLocalSocket*>(QString(), Qt::FindChildrenRecursively).size();
    }

    QTemporaryDir m_dir;
    SingleInstanceLock m_running{m_dir.filePath("q.lock"), m_dir.filePath("q.socket"), nullptr, 300};
};

TEST_F(SingleInstanceLockTest, AMessageSplitAcrossReadsStillActivates)
{
    QSignalSpy activated(&m_running, &SingleInstanceLock::activationRequested);
    const auto socket = connected();
    // The server's end of the connection: once it says bytes came, the server has read them (it
    // is told first).
    ASSERT_TRUE(QTest::qWaitFor([&] { return serverSideConnections() == 1; }, 1000));
    QSignalSpy read(m_running.findChild<QLocalSocket*>(), &QLocalSocket::readyRead);
    socket->write("acti");
    socket->flush();
    ASSERT_TRUE(read.wait(1000));
    EXPECT_EQ(activated.count(), 0);
    socket->write("vate\n");
    socket->flush();
    EXPECT_TRUE(activated.wait(1000));
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(SingleInstanceLockTest, SilentAndOversizedConnectionsAreClosed)
{
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(connected());
    }
    const auto talkative = connected();
    talkative->write(QByteArray(64 * 1024, 'a'));
    talkative->flush();
    const auto halfway = connected();
    halfway->write("activ");
    halfway->flush();

    QSignalSpy activated(&m_running, &SingleInstanceLock::activationRequested);
    // Client and server share this thread, so waiting must keep its events flowing.
    const auto closed = [](const std::unique_ptr<QLocalSocket>& socket) {
        return QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, 3000);
    };
    for (const auto& socket : silent) {
        EXPECT_TRUE(closed(socket));
    }
    EXPECT_TRUE(closed(talkative));
    EXPECT_TRUE(closed(halfway));
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverSideConnections() == 0; }, 1000));
    EXPECT_EQ(activated.count(), 0);

    // The server still answers afterwards.
    const auto late = connected();
    late->write("activate\n");
    late->flush();
    EXPECT_TRUE(activated.wait(1000));
}

// The runtime folder of this process for the life of one value: another folder, or none (as in a
// shell over SSH).
class RuntimeFolderOfThisProcess {
public:
    explicit RuntimeFolderOfThisProcess(const std::optional<QString>& folder)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), m_was(qgetenv("XDG_RUNTIME_DIR"))
    {
        if (folder) {
            qputenv("XDG_RUNTIME_DIR", folder->toUtf8());
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }
    ~RuntimeFolderOfThisProcess()
    {
        if (m_wasSet) {
            qputenv("XDG_RUNTIME_DIR", m_was);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }

private:
    bool m_wasSet;
    QByteArray m_was;
};

// Starts `program` (this test program, or a link to it) holding the locks of the home this process
// points at, with `runtime` as its runtime folder, and waits until it holds them.
void startLockHolder(QProcess& holder, const QString& program, const QString& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime);
    holder.setProcessEnvironment(environment);
    holder.start(program,
                 {"--gtest_also_run_disabled_tests",
                  "--gtest_filter=SingleInstanceDataFolderInnerTest.DISABLED_HoldsTheLocksUntilKilled"});
    ASSERT_TRUE(holder.waitForStarted(5000));
    QByteArray said;
    while (!said.contains("holding\n") && holder.waitForReadyRead(10000)) {
        said += holder.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("holding\n"))
        << said.toStdString() << holder.readAllStandardError().toStdString();
}

// A second login or a shell over SSH has another runtime folder, or none: it finds neither the
// first's lock file nor its socket, and still cannot run on the same data folder while the first
// lives; the refusal names it, though it was started through a link of another name. Once the
// first is killed outright, nothing of it keeps the next start out.
TEST(SingleInstanceDataFolderTest, AnotherSessionIsRefusedWhileTheFirstLivesAndLetInOnceItIsKilled)
{
    const TemporaryHome home;
    QTemporaryDir firstRuntime;
    QTemporaryDir otherRuntime;
    const QString link = firstRuntime.filePath("ql");
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), link));
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startLockHolder(first, link, firstRuntime.path()));

    const std::optional<QString> otherSessions[] = {otherRuntime.path(), std::nullopt};
    for (const std::optional<QString>& runtime : otherSessions) {
        SCOPED_TRACE(runtime.value_or("no runtime folder").toStdString());
        const RuntimeFolderOfThisProcess session(runtime);
        SingleInstanceLock second;
        EXPECT_EQ(second.acquire(), SingleInstanceLock::Acquisition::dataFolderHeld);
        EXPECT_TRUE(second.dataFolderHeld());
        const auto holder = second.dataFolderHolder();
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->pid, first.processId());
        EXPECT_EQ(holder->host, QSysInfo::machineHostName());
        EXPECT_FALSE(second.activateRunningInstance()) << "the first's socket is in its own session";
    }

    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(5000));
    for (const std::optional<QString>& runtime : otherSessions) {
        SCOPED_TRACE(runtime.value_or("no runtime folder").toStdString());
        const RuntimeFolderOfThisProcess session(runtime);
        SingleInstanceLock next;
        EXPECT_EQ(next.acquire(), SingleInstanceLock::Acquisition::taken);
    }
}

// A data folder that cannot hold a lock file (a file in the folder's place) leaves nothing to lock,
// and nothing anyone else could have locked either: the start goes on, as it did before there was
// a lock.
TEST(SingleInstanceDataFolderTest, ADataFolderThatCannotBeLockedDoesNotStopTheStart)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("data"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    SingleInstanceLock lock(dir.filePath("q.lock"), dir.filePath("q.socket"), nullptr,
                            SingleInstanceLock::kIdleTimeoutMilliseconds,
                            dir.filePath("data/.instance.lock"));
    EXPECT_EQ(lock.acquire(), SingleInstanceLock::Acquisition::taken);
    EXPECT_FALSE(lock.dataFolderHeld());
}

// Something in the lock file's place that is no file (a FIFO, a folder, a socket) may stand for a
// lock nobody can take: two programs would run on one folder. The start is refused, by the file's
// name, and a FIFO is never opened so as to wait for a writer.
TEST(SingleInstanceDataFolderTest, WhatIsNoFileInTheLockFilesPlaceRefusesTheStart)
{
    QTemporaryDir dir;
    for (const char* kind : {"fifo", "folder", "socket"}) {
        SCOPED_TRACE(kind);
        const QString folder = dir.filePath(kind);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lockFile = folder + "/.instance.lock";
        const QByteArray name = QFile::encodeName(lockFile);
        if (QByteArray(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        } else if (QByteArray(kind) == "folder") {
            ASSERT_TRUE(QDir().mkpath(lockFile));
        } else {
            const int unixSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            ASSERT_EQ(::bind(unixSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(unixSocket);
        }
        DataFolderLock lock(lockFile);
        EXPECT_EQ(lock.take(), DataFolderLock::Result::notALockFile);
        EXPECT_EQ(lock.unusable(), DataFolderLock::Unusable::notAFile);
        SingleInstanceLock instance(folder + "/q.lock", folder + "/q.socket", nullptr,
                                    SingleInstanceLock::kIdleTimeoutMilliseconds, lockFile);
        EXPECT_EQ(instance.acquire(), SingleInstanceLock::Acquisition::dataFolderLockNotAFile);
        EXPECT_EQ(instance.dataFolderLockUnusable(), DataFolderLock::Unusable::notAFile);
        EXPECT_EQ(instance.dataFolderLockPath(), lockFile);
        EXPECT_FALSE(QFileInfo::exists(folder + "/q.socket")) << "it listens as the running one";
    }
}

// A lock file this user may not open, as a start with `sudo -E` leaves it (root's, 0600), may be
// held by root's copy, which the kernel does not show this user: the start is refused by the
// file's name rather than run beside it. Root opens any file, so as root the start is made as
// another user.
TEST(SingleInstanceDataFolderTest, ALockFileThisUserMayNotOpenRefusesTheStart)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString lockFile = folder + "/.instance.lock";
    QFile file(lockFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), root ? 0600 : 0), 0);
    if (!root) {
        DataFolderLock lock(lockFile);
        EXPECT_EQ(lock.take(), DataFolderLock::Result::notALockFile);
        EXPECT_EQ(lock.unusable(), DataFolderLock::Unusable::notOpenable);
        ::chmod(QFile::encodeName(lockFile).constData(), 0600);
        return;
    }
    // The user "nobody" owns the folder, as the user owns a data folder; root owns the file.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORLIN_TEST_DATA_FOLDER_LOCK", lockFile);
    environment.insert("HOME", folder);
    other.setProcessEnvironment(environment);
    other.start("setpriv",
                {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                 "--gtest_also_run_disabled_tests",
                 "--gtest_filter=SingleInstanceDataFolderInnerTest.DISABLED_SaysWhyTheLockFileIsRefused"});
    ASSERT_TRUE(other.waitForFinished(20000));
    const QByteArray said = other.readAllStandardOutput();
    EXPECT_TRUE(said.contains("refused: not openable\n"))
        << said.toStdString() << other.readAllStandardError().toStdString();
    EXPECT_EQ(QFileInfo(lockFile).size(), 0) << "the file was written";
}

// The runtime folder's lock file cannot be made (no folder there, a file in the folder's place, a
// folder in the lock file's place that names no holder): nothing listens, yet the data folder is
// this process's all the same, so a start from elsewhere is still kept off it.
TEST(SingleInstanceDataFolderTest, ARuntimeLockThatCannotBeMadeKeepsTheDataFolderHeld)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder/q.lock")));
    const QString dataLock = dir.filePath("data/.instance.lock");
    for (const char* runtime : {"missing", "file", "folder"}) {
        SCOPED_TRACE(runtime);
        const QString folder = dir.filePath(runtime);
        SingleInstanceLock lock(folder + "/q.lock", folder + "/q.socket", nullptr,
                                SingleInstanceLock::kIdleTimeoutMilliseconds, dataLock);
        EXPECT_EQ(lock.acquire(), SingleInstanceLock::Acquisition::runtimeLockNotCreated);
        EXPECT_EQ(lock.runtimeLockPath(), folder + "/q.lock");
        EXPECT_FALSE(lock.runtimeLockProblem().isEmpty());
        EXPECT_FALSE(lock.activateRunningInstance());

        SingleInstanceLock elsewhere(dir.filePath("other.lock"), dir.filePath("other.socket"), nullptr,
                                     SingleInstanceLock::kIdleTimeoutMilliseconds, dataLock);
        EXPECT_EQ(elsewhere.acquire(), SingleInstanceLock::Acquisition::dataFolderHeld);
        const auto holder = elsewhere.dataFolderHolder();
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->pid, QCoreApplication::applicationPid());
    }
}

// A link where the lock file belongs is neither followed (taking the lock wrote the holder over
// the file it led to, or made the file a dangling one named) nor taken for a lock.
TEST(SingleInstanceDataFolderTest, ALinkInTheLockFilesPlaceIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    QFile precious(dir.filePath("precious.txt"));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep me\n");
    precious.close();
    for (const char* target : {"precious.txt", "nothing-yet.txt"}) {
        SCOPED_TRACE(target);
        QDir(dir.path()).mkpath("data");
        const QString lockFile = dir.filePath("data/.instance.lock");
        QFile::remove(lockFile);
        ASSERT_TRUE(QFile::link(dir.filePath(target), lockFile));
        DataFolderLock lock(lockFile);
        EXPECT_EQ(lock.take(), DataFolderLock::Result::notALockFile);
        SingleInstanceLock instance(dir.filePath("q.lock"), dir.filePath("q.socket"), nullptr,
                                    SingleInstanceLock::kIdleTimeoutMilliseconds, lockFile);
        EXPECT_EQ(instance.acquire(), SingleInstanceLock::Acquisition::dataFolderLockNotAFile);
        EXPECT_EQ(instance.dataFolderLockPath(), lockFile);
    }
    EXPECT_EQ(readWholeFile(dir.filePath("precious.txt")), "keep me\n");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nothing-yet.txt")));
}

// The holder's record in a lock file `held` holds without writing, as a holder that could not
// write leaves it: the record of an earlier holder.
class HeldWithoutItsRecord {
public:
    HeldWithoutItsRecord(const QString& path, const QByteArray& record)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record);
        file.close();
        m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(m_descriptor, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldWithoutItsRecord() { ::close(m_descriptor); }
    HeldWithoutItsRecord(const HeldWithoutItsRecord&) = delete;
    HeldWithoutItsRecord& operator=(const HeldWithoutItsRecord&) = delete;

private:
    int m_descriptor = -1;
};

// A refused start names the holder only when the record is the live holder's: of this computer, the
// process the kernel says holds the lock; of another, one the folder let its holder write.
TEST(SingleInstanceDataFolderTest, ARefusedStartNamesOnlyALiveHoldersRecord)
{
    QProcess ended;
    ended.start("true", {});
    ASSERT_TRUE(ended.waitForFinished(5000));
    // A thread of this process, the holder: its number is no process's, and names this process.
    std::atomic<pid_t> threadNumber{0};
    std::atomic<bool> done{false};
    std::thread thread([&] {
        threadNumber = pid_t(::gettid());
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    while (threadNumber == 0) {
        std::this_thread::yield();
    }
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const struct {
        QByteArray record;
        std::optional<qint64> named;
    } cases[] = {
        {self + "\n" + host + "\n", QCoreApplication::applicationPid()},
        {QByteArray::number(threadNumber.load()) + "\n" + host + "\n", QCoreApplication::applicationPid()},
        {QByteArray::number(ended.processId()) + "\n" + host + "\n", std::nullopt}, // gone
        {"1\n" + host + "\n", std::nullopt},                                        // another program
        {"424242\noldhost\n", 424242}, // another computer's, in a folder its holder could write
    };
    QTemporaryDir dir;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.record.toStdString());
        const HeldWithoutItsRecord held(dir.filePath(".instance.lock"), each.record);
        DataFolderLock lock(dir.filePath(".instance.lock"));
        ASSERT_EQ(lock.take(), DataFolderLock::Result::held);
        EXPECT_EQ(lock.holder() ? std::optional<qint64>(lock.holder()->pid) : std::nullopt, each.named);
    }
    done = true;
    thread.join();
}

// A record an earlier holder left, whose number now belongs to another run of this program (one
// holding another data folder), names nobody: that process holds a lock, but not this one.
TEST(SingleInstanceDataFolderTest, AStaleRecordOfAProgramHoldingAnotherFolderNamesNobody)
{
    QTemporaryDir dir;
    QProcess other;
    {
        const TemporaryHome otherHome;
        ASSERT_NO_FATAL_FAILURE(startLockHolder(other, QCoreApplication::applicationFilePath(), dir.path()));
    }
    const QString lockFile = dir.filePath("data/.instance.lock");
    const HeldWithoutItsRecord held(lockFile, QByteArray::number(other.processId()) + "\n" +
                                                  QSysInfo::machineHostName().toUtf8() + "\n");
    DataFolderLock lock(lockFile);
    ASSERT_EQ(lock.take(), DataFolderLock::Result::held);
    EXPECT_FALSE(lock.holder()) << lock.holder()->pid;
    ::kill(pid_t(other.processId()), SIGKILL);
    EXPECT_TRUE(other.waitForFinished(5000));
}

// In a read-only data folder the live holder could not write its record: another computer's record
// there is an earlier holder's, and the refused start names nobody.
TEST(SingleInstanceDataFolderTest, ARecordInAReadOnlyFolderNamesNobodyUnlessItIsALiveProgramHere)
{
    const QString why = ReadOnlyFolder::unavailable();
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    QTemporaryDir dir;
    const QString lockFile = dir.filePath("data/.instance.lock");
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const struct {
        QByteArray record;
        QByteArray said;
    } cases[] = {
        {"424242\noldhost\n", "held by nobody named\n"},
        {self + "\n" + QSysInfo::machineHostName().toUtf8() + "\n", "held by " + self + "\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.record.toStdString());
        const HeldWithoutItsRecord held(lockFile, each.record);
        const ReadOnlyFolder readOnly(dir.filePath("data"));
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORLIN_TEST_DATA_FOLDER_LOCK", lockFile);
        second.setProcessEnvironment(environment);
        readOnly.start(
            second, QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests",
             "--gtest_filter=SingleInstanceDataFolderInnerTest.DISABLED_SaysWhoHoldsTheDataFolder"});
        ASSERT_TRUE(second.waitForFinished(20000));
        const QByteArray said = second.readAllStandardOutput();
        EXPECT_TRUE(said.contains(each.said))
            << said.toStdString() << second.readAllStandardError().toStdString();
        EXPECT_TRUE(said.contains("opened read-only\n")) << said.toStdString();
    }
}

// Disabled so that it runs only when the test of a read-only folder starts it: it tries the lock
// named in its environment and says who holds it.
TEST(SingleInstanceDataFolderInnerTest, DISABLED_SaysWhoHoldsTheDataFolder)
{
    const QString path = qEnvironmentVariable("QUORLIN_TEST_DATA_FOLDER_LOCK");
    ASSERT_FALSE(path.isEmpty());
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        std::fputs("opened read-only\n", stdout);
    }
    DataFolderLock lock(path);
    ASSERT_EQ(lock.take(), DataFolderLock::Result::held);
    const auto holder = lock.holder();
    std::fputs(holder ? QByteArray("held by " + QByteArray::number(holder->pid) + "\n").constData()
                      : "held by nobody named\n",
               stdout);
    std::fflush(stdout);
}

// Disabled so that it runs only when the test of a lock file another user made starts it: it tries
// the lock named in its environment and says why it is refused.
TEST(SingleInstanceDataFolderInnerTest, DISABLED_SaysWhyTheLockFileIsRefused)
{
    DataFolderLock lock(qEnvironmentVariable("QUORLIN_TEST_DATA_FOLDER_LOCK"));
    const DataFolderLock::Result result = lock.take();
    const char* said = result != DataFolderLock::Result::notALockFile             ? "not refused\n"
                       : lock.unusable() == DataFolderLock::Unusable::notOpenable ? "refused: not openable\n"
                                                                                  : "refused otherwise\n";
    std::fputs(said, stdout);
    std::fflush(stdout);
}

// Disabled so that it runs only when the test of another session starts it: it holds the locks of
// the home it was given until its input closes (the test program is gone) or it is killed.
TEST(SingleInstanceDataFolderInnerTest, DISABLED_HoldsTheLocksUntilKilled)
{
    SingleInstanceLock lock;
    ASSERT_EQ(lock.acquire(), SingleInstanceLock::Acquisition::taken);
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

} // namespace
