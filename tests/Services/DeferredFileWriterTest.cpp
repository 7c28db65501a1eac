#include "Services/DeferredFileWriter.h"
#include "Platform/DataFile.h"
#include "Support/Eventually.h"
#include "Support/LogLines.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The state a store would keep, its encodings counted and, on request, held back on the worker
// until released.
struct DeferredWriterState {
    int version = 0;
    std::atomic<int> encodings{0};
    std::mutex log;
    QList<int> written; // versions in the order they were encoded
    std::vector<std::chrono::steady_clock::time_point> encodedAt;
    std::atomic<bool> holdFirst{false};
    std::atomic<bool> firstStarted{false};
    std::atomic<bool> released{false};
    int snapshots = 0; // states handed over, on the main thread

    DeferredFileWriter::Snapshot snapshot()
    {
        return [this] {
            ++snapshots;
            const int taken = version;
            return [this, taken] {
                if (holdFirst.exchange(false)) {
                    firstStarted = true;
                    while (!released) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                }
                const std::lock_guard lock(log);
                ++encodings;
                written.append(taken);
                encodedAt.push_back(std::chrono::steady_clock::now());
                return QByteArray::number(taken);
            };
        };
    }
};

class DeferredFileWriterTest : public TemporaryHomeTest {
protected:
    QString path() const { return m_home.dataFolder() + "/state.json"; }
    QByteArray contents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    DataFile m_file{m_home.dataFolder() + "/state.json"};
    DeferredWriterState m_state;
};

TEST_F(DeferredFileWriterTest, ChangesWithinTheDelayBecomeOneWriteOfTheLatestState)
{
    DeferredFileWriter writer(m_file, "state", m_state.snapshot(), 150);
    for (int change = 1; change <= 5; ++change) {
        m_state.version = change;
        writer.schedule();
    }
    EXPECT_TRUE(writer.isPending());
    EXPECT_FALSE(QFile::exists(path())) << "nothing is written on the main thread at the change";
    ASSERT_TRUE(eventually([&] { return contents() == QByteArray("5"); }, 5000)) << contents().toStdString();
    ASSERT_TRUE(eventually([&] { return !writer.isPending(); }, 5000));
    EXPECT_EQ(m_state.encodings, 1);

    // Steady changes do not put the write off for ever: the delay runs from the first of them.
    for (int change = 6; change <= 20; ++change) {
        m_state.version = change;
        writer.schedule();
        QTest::qWait(40);
    }
    EXPECT_GE(m_state.encodings, 3) << "a change every 40 ms, yet written every 150 ms";
    writer.flush();
    EXPECT_EQ(contents(), QByteArray("20"));
}

TEST_F(DeferredFileWriterTest, WhatIsWaitingIsWrittenWhenTheWriterGoesAndWhenTheApplicationQuits)
{
    {
        DeferredFileWriter writer(m_file, "state", m_state.snapshot(), 60'000);
        m_state.version = 1;
        writer.schedule();
    }
    EXPECT_EQ(contents(), QByteArray("1"));

    DeferredFileWriter writer(m_file, "state", m_state.snapshot(), 60'000);
    m_state.version = 2;
    writer.schedule();
    // Leaving the event loop (the tray's Quit, a termination signal) announces the quit.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_EQ(contents(), QByteArray("2"));
    EXPECT_FALSE(writer.isPending());
    EXPECT_EQ(m_state.encodings, 2) << "nothing written twice, nothing left for the destructor";
}

TEST_F(DeferredFileWriterTest, AWriteFinishingLateNeverReplacesALaterState)
{
    DeferredFileWriter writer(m_file, "state", m_state.snapshot(), 10);
    m_state.holdFirst = true;
    m_state.version = 1;
    writer.schedule();
    // The worker takes version 1 and is held in its encoding.
    ASSERT_TRUE(eventually([&] { return m_state.firstStarted.load(); }, 5000));
    m_state.version = 2;
    writer.schedule();
    // Version 2 is handed over and waits behind version 1.
    ASSERT_TRUE(eventually([&] { return m_state.snapshots == 2; }, 5000));
    m_state.version = 3;
    writer.schedule();
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_state.released = true;
    });
    writer.flush();
    release.join();
    EXPECT_EQ(contents(), QByteArray("3"));
    // Once nothing waits and nothing is being written, nothing can write the file any more.
    ASSERT_TRUE(eventually([&] { return !writer.isPending(); }, 5000));
    EXPECT_EQ(contents(), QByteArray("3"));
    const std::lock_guard lock(m_state.log);
    EXPECT_EQ(m_state.written, (QList<int>{1, 3}))
        << "the waiting version 2 was superseded, not written after 3";
}

// A write the disk refuses (here a folder in the file's place) leaves the state waiting: once the
// cause is gone, the next change, the retry timer or the quit writes it, whichever comes first.
TEST_F(DeferredFileWriterTest, AFailedWriteWaitsUntilTheNextChangeTheRetryOrTheQuitStoresIt)
{
    enum class Then { nextChange, retryTimer, quit };
    for (const Then then : {Then::nextChange, Then::retryTimer, Then::quit}) {
        SCOPED_TRACE(int(then));
        QDir(path()).removeRecursively();
        QFile::remove(path());
        m_state.encodings = 0;
        m_state.encodedAt.clear();
        DeferredFileWriter writer(m_file, "state", m_state.snapshot(), 10);
        const int retryMs = then == Then::retryTimer ? 100 : 60'000;
        writer.setRetryInterval(retryMs);
        ASSERT_TRUE(QDir().mkpath(path() + "/inside")); // a folder where the file should be
        m_state.version = 1;
        const int snapshotsBefore = m_state.snapshots;
        const LogLines log;
        writer.schedule();
        // The failure is logged after the try's encoding, on the writer's thread: wait for the line.
        ASSERT_TRUE(eventually([&] { return log.count("Quorlin: unable to persist state: ") >= 1; }, 5000))
            << log.lines().join('\n').toStdString();
        if (then == Then::retryTimer) {
            // The retries fail as long as the folder is there, each a retry interval after the last
            // (a coarse timer may fire up to 5% early): never in a loop.
            ASSERT_TRUE(eventually([&] { return m_state.encodings >= 3; }, 5000));
            const std::lock_guard lock(m_state.log);
            for (std::size_t i = 1; i < m_state.encodedAt.size(); ++i) {
                EXPECT_GE(m_state.encodedAt[i] - m_state.encodedAt[i - 1],
                          std::chrono::milliseconds(retryMs * 9 / 10))
                    << "try " << i + 1;
            }
        }
        EXPECT_EQ(log.count("unable to persist"), 1)
            << "a retry failing the same way is not logged again: " << log.lines().join('\n').toStdString();
        EXPECT_TRUE(writer.isPending());
        if (then != Then::retryTimer) {
            // The worker takes work asked for later only once the failed try is over and its retry
            // arranged; then every timer due within many delays fires, and none tries again.
            std::atomic<bool> failedTryOver{false};
            writer.prepare([&failedTryOver] { failedTryOver = true; });
            ASSERT_TRUE(eventually([&] { return failedTryOver.load(); }, 5000));
            ASSERT_TRUE(afterTimersDueWithin(300));
            EXPECT_EQ(m_state.snapshots - snapshotsBefore, 1)
                << "no try again before the retry interval or a change";
            EXPECT_EQ(m_state.encodings, 1);
        }
        ASSERT_TRUE(QDir(path()).removeRecursively());

        switch (then) {
        case Then::nextChange:
            m_state.version = 2;
            writer.schedule();
            EXPECT_TRUE(eventually([&] { return contents() == QByteArray("2"); }, 5000))
                << contents().toStdString();
            break;
        case Then::retryTimer:
            EXPECT_TRUE(eventually([&] { return contents() == QByteArray("1"); }, 5000))
                << contents().toStdString();
            break;
        case Then::quit:
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
            EXPECT_EQ(contents(), QByteArray("1"));
            break;
        }
        EXPECT_TRUE(eventually([&] { return !writer.isPending(); }, 5000));
    }
}

} // namespace
