#include "Platform/Linux/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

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

} // namespace
