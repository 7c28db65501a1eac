#include "Support/Eventually.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <time.h>

namespace {

double eventuallyTestThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A waiting test sleeps until an event or its wake timer comes, leaving the cores to the threads
// and processes it waits for. A wait that looked again at once (events handled without sleeping)
// would spend the whole wait on the processor and look thousands of times; this one spends a small
// part of it, and looks about once per wake. The thread's own CPU time is read, so the load of a
// busy machine can only lower it.
TEST(EventuallyTest, AWaitSleepsRatherThanSpinning)
{
    int looks = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    const double cpuBefore = eventuallyTestThreadCpuMs();
    EXPECT_FALSE(eventually(
        [&looks] {
            ++looks;
            return false;
        },
        300));
    const double cpuMs = eventuallyTestThreadCpuMs() - cpuBefore;
    const qint64 waitedMs = elapsed.elapsed();
    EXPECT_LT(cpuMs, double(waitedMs) / 4) << "CPU time spent in a wait of " << waitedMs << " ms";
    EXPECT_LE(looks, waitedMs / kEventuallyWakeMs * 2 + 10) << "looks in a wait of " << waitedMs << " ms";
}

// A wait sleeps between looks, yet sees a condition that another thread sets without posting any
// event (were it woken only by events, it would see it only once the rescue below posts one), and
// one that an event sets; a condition that never holds ends the wait at its time.
TEST(EventuallyTest, SeesAConditionSetElsewhereAndGivesUpAtItsTime)
{
    std::atomic<bool> set{false};
    std::atomic<bool> seen{false};
    std::atomic<bool> rescued{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        set = true;
        for (int waited = 0; waited < 3000 && !seen; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!seen) {
            rescued = true;
            QMetaObject::invokeMethod(
                qApp, [] {}, Qt::QueuedConnection);
        }
    });
    EXPECT_TRUE(eventually([&] { return seen = set.load(); }, 10000));
    other.join();
    EXPECT_FALSE(rescued) << "seen only once an event came";

    bool fired = false;
    QTimer::singleShot(30, [&fired] { fired = true; });
    EXPECT_TRUE(eventually([&fired] { return fired; }, 5000));

    EXPECT_FALSE(eventually([] { return false; }, 50));
}

// A timer due before the one the absence waits for has fired, and what it started is done.
TEST(EventuallyTest, AnAbsenceIsReadAfterEveryEarlierTimer)
{
    bool fired = false;
    QTimer earlier;
    earlier.setSingleShot(true);
    QObject::connect(&earlier, &QTimer::timeout, [&fired] { fired = true; });
    earlier.start(100);
    ASSERT_TRUE(afterTimersDueWithin(150));
    EXPECT_TRUE(fired);
}

} // namespace
