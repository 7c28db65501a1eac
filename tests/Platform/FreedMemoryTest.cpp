#include "Platform/FreedMemory.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The process's resident memory in megabytes, as the system counts it.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}

std::atomic<int> passesSeen{0};

} // namespace

// A thread that built and dropped a large structure of small blocks (a list of sites read, encoded)
// leaves its heap full of free pages between the few blocks it kept; they go back to the system,
// and the pass tells the heap's end its part to play.
TEST(FreedMemoryTest, PagesFreedBetweenLiveBlocksOnAnotherThreadGoBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer allocates from memory of its own, not the C library's heaps";
#endif
    FreedMemory::setAfterGivingBack([] { ++passesSeen; });
    std::vector<char*> kept;
    double built = 0;
    double freed = 0;
    std::thread([&] {
        constexpr int kBlocks = 240'000;
        constexpr std::size_t kBlock = 500;
        std::vector<char*> blocks(kBlocks);
        for (char*& block : blocks) {
            block = static_cast<char*>(std::malloc(kBlock));
            std::memset(block, 1, kBlock);
        }
        built = residentMegabytes();
        // One block in 64 stays, so that no heap has a free top to shrink by itself.
        for (int i = 0; i < kBlocks; ++i) {
            if (i % 64 == 63) {
                kept.push_back(blocks[i]);
            } else {
                std::free(blocks[i]);
            }
        }
        freed = residentMegabytes();
    }).join();
    ASSERT_GT(built, 0);
    const int passesBefore = passesSeen.load();
    FreedMemory::giveBackSoon();
    FreedMemory::giveBackSoon();
    FreedMemory::waitUntilGivenBack();
    const double givenBack = residentMegabytes();
    // About 115 MB were freed; the heap keeps them until asked.
    EXPECT_GT(freed, built - 40) << "the heap gave back the freed pages by itself";
    EXPECT_LT(givenBack, freed - 60) << "built " << built << " MB, freed " << freed << " MB, after "
                                     << givenBack << " MB";
    EXPECT_GE(passesSeen.load(), passesBefore + 1);
    for (char* block : kept) {
        std::free(block);
    }
    FreedMemory::setAfterGivingBack(nullptr);
}

// One request is one pass; after it the thread sleeps until the next request, so that an idle
// program walks no heap at all (each pass holds every heap's lock and faults its pages in again).
TEST(FreedMemoryTest, OneRequestIsOnePassAndAnIdleProgramMakesNoFurther)
{
    // Short quiet times: a thread that never slept would have made many passes meanwhile.
    FreedMemory::setQuietTime(std::chrono::milliseconds(20));
    FreedMemory::setAfterGivingBack([] { ++passesSeen; });
    FreedMemory::waitUntilGivenBack();
    const int before = passesSeen.load();
    FreedMemory::giveBackSoon();
    FreedMemory::waitUntilGivenBack();
    EXPECT_EQ(passesSeen.load(), before + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(passesSeen.load(), before + 1) << "passes made with no request";
    // The next request is served as the first was.
    FreedMemory::giveBackSoon();
    FreedMemory::waitUntilGivenBack();
    EXPECT_EQ(passesSeen.load(), before + 2);
    FreedMemory::setAfterGivingBack(nullptr);
    FreedMemory::setQuietTime(std::chrono::milliseconds(2000));
}
