#include "Platform/UnreadableDataFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QThread>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

FileProblem unreadableFilesProblem(const QString& path)
{
    return {FileProblem::Kind::notJSON, path, 0, 0, {}};
}

// Whether the thread `tid` of this process sleeps in the kernel waiting for a lock (a futex): the
// moment a thread that has to wait has reached its wait.
bool unreadableFilesThreadWaitsOnALock(pid_t tid)
{
    QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    return call.open(QIODevice::ReadOnly) &&
           call.readAll().split(' ').value(0).trimmed().toLong() == SYS_futex;
}

// Whoever stops listening (a notice being destroyed) is never reached once that returns: a call in
// progress on a worker is waited for.
TEST(UnreadableDataFilesTest, StoppingWaitsForACallInProgress)
{
    UnreadableDataFiles files;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> inside = false;
    files.setListener([&] {
        inside = true;
        entered.set_value();
        released.wait();
        inside = false;
    });
    std::thread worker([&] { files.report("/data/a.json", unreadableFilesProblem("/data/a.json")); });
    entered.get_future().wait();

    std::atomic<bool> stopped = false;
    std::atomic<pid_t> stoppingThread = 0;
    std::thread stopping([&] {
        stoppingThread = gettid();
        files.setListener({});
        stopped = true;
    });
    // Either it stopped at once, or it sleeps on the listener's lock.
    for (const QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::usleep(500)) {
        if (stopped || (stoppingThread != 0 && unreadableFilesThreadWaitsOnALock(stoppingThread))) {
            break;
        }
    }
    EXPECT_FALSE(stopped) << "stopped while the listener still ran";
    release.set_value();
    stopping.join();
    worker.join();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(inside);
    // The listener may read what was found: the files' lock is not held while it runs.
    files.setListener([&files] { EXPECT_EQ(files.takeUntold({"/data"}).size(), 2); });
    files.report("/data/b.json", unreadableFilesProblem("/data/b.json"));
    files.setListener({});
}

// As the program's notice listens: a queued call to itself. Workers keep reporting while such
// receivers come and go on the main thread; none is reached after it is gone (the sanitizers' run
// catches a use after free).
class UnreadableFilesReceiver : public QObject {
public:
    explicit UnreadableFilesReceiver(UnreadableDataFiles& files) : m_files(files)
    {
        m_files.setListener([this] {
            QMetaObject::invokeMethod(
                this, [this] { ++m_heard; }, Qt::QueuedConnection);
        });
    }
    ~UnreadableFilesReceiver() override { m_files.setListener({}); }

private:
    UnreadableDataFiles& m_files;
    int m_heard = 0;
};

TEST(UnreadableDataFilesTest, AReceiverGoneWhileWorkersReportIsNeverReached)
{
    UnreadableDataFiles files;
    constexpr int kReportsEach = 3000;
    std::atomic<int> working = 2;
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w) {
        workers.emplace_back([&files, &working, w] {
            for (int i = 0; i < kReportsEach; ++i) {
                const QString path = QStringLiteral("/data/%1-%2.json").arg(w).arg(i);
                files.report(path, unreadableFilesProblem(path));
            }
            --working;
        });
    }
    for (int round = 0; working > 0; ++round) {
        auto receiver = std::make_unique<UnreadableFilesReceiver>(files);
        if (round % 50 == 0) {
            QCoreApplication::processEvents();
        }
        receiver.reset();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(files.takeUntold({"/data"}).size(), 2 * kReportsEach);
}

} // namespace
