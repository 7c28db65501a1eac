#include "Platform/BackgroundPriority.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

// Only the thread that asks is lowered, and asking again changes nothing; the interface's thread
// keeps its priority.
TEST(BackgroundPriorityTest, OnlyTheAskingThreadIsLowered)
{
    const int mainBefore = niceOfThisThread();
    int worker = 0;
    int workerAgain = 0;
    std::thread thread([&] {
        BackgroundPriority::lowerCurrentThread();
        worker = niceOfThisThread();
        BackgroundPriority::lowerCurrentThread();
        workerAgain = niceOfThisThread();
    });
    thread.join();
    EXPECT_EQ(worker, std::max(mainBefore, 10));
    EXPECT_EQ(workerAgain, worker);
    EXPECT_EQ(niceOfThisThread(), mainBefore);
}

} // namespace
