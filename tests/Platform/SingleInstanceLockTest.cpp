#include "Platform/Linux/SingleInstanceLock.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SingleInstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_running.acquire()); }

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

// A second login or a shell over SSH has another runtime folder, or none: it finds neither the
// first's lock file nor its socket, and still cannot run on the same data folder while the first
// lives. Once the first is killed outright, nothing of it keeps the next start out.
TEST(SingleInstanceDataFolderTest, AnotherSessionIsRefusedWhileTheFirstLivesAndLetInOnceItIsKilled)
{
    const TemporaryHome home;
    QTemporaryDir firstRuntime;
    QTemporaryDir otherRuntime;
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", firstRuntime.path());
    first.setProcessEnvironment(environment);
    first.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstanceDataFolderInnerTest.*"});
    ASSERT_TRUE(first.waitForStarted(5000));
    QByteArray said;
    while (!said.contains("holding\n") && first.waitForReadyRead(10000)) {
        said += first.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("holding\n"))
        << said.toStdString() << first.readAllStandardError().toStdString();

    const std::optional<QString> otherSessions[] = {otherRuntime.path(), std::nullopt};
    for (const std::optional<QString>& runtime : otherSessions) {
        SCOPED_TRACE(runtime.value_or("no runtime folder").toStdString());
        const RuntimeFolderOfThisProcess session(runtime);
        SingleInstanceLock second;
        EXPECT_FALSE(second.acquire());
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
        EXPECT_TRUE(next.acquire());
    }
}

// A data folder that cannot hold a lock file (a file in its place, a FIFO in the lock file's)
// leaves nothing to lock: the start goes on, as it did before there was a lock.
TEST(SingleInstanceDataFolderTest, ADataFolderThatCannotBeLockedDoesNotStopTheStart)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("data"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDir().mkpath(dir.filePath("other"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("other/.instance.lock")).constData(), 0600), 0);
    for (const QString& path : {dir.filePath("data/.instance.lock"), dir.filePath("other/.instance.lock")}) {
        SingleInstanceLock lock(dir.filePath("q.lock"), dir.filePath("q.socket"), nullptr,
                                SingleInstanceLock::kIdleTimeoutMilliseconds, path);
        EXPECT_TRUE(lock.acquire()) << path.toStdString();
        EXPECT_FALSE(lock.dataFolderHeld());
    }
}

// Disabled so that it runs only when the test of another session starts it: it holds the locks of
// the home it was given until its input closes (the test program is gone) or it is killed.
TEST(SingleInstanceDataFolderInnerTest, DISABLED_HoldsTheLocksUntilKilled)
{
    SingleInstanceLock lock;
    ASSERT_TRUE(lock.acquire());
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

} // namespace
