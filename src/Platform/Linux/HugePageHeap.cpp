#include "Platform/Linux/HugePageHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QtGlobal>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Blocks below this stay in the heap; larger ones (rare) get mappings of their own.
constexpr int kMappedBlock = 32 << 20;
// Room the heap takes when it is first set up: the search index built at start-up lies there.
constexpr int kFirstGrowth = 32 << 20;
// Free room kept at the top of each heap after that: one huge page. The threads' heaps keep it
// too, and a worker's heap that kept tens of megabytes of what it freed stayed resident.
constexpr int kKeptTop = int(kHugePage);

// "always" or "madvise" is selected in the kernel's setting; "never" (or no setting) turns it off.
bool hugePagesOnRequest()
{
    std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
    if (!file) {
        return false;
    }
    char setting[128] = {};
    const std::size_t read = std::fread(setting, 1, sizeof setting - 1, file);
    std::fclose(file);
    setting[read] = '\0';
    return std::strstr(setting, "[always]") || std::strstr(setting, "[madvise]");
}

} // namespace

namespace HugePageHeap {

std::size_t adviseHeap()
{
    if (!hugePagesOnRequest()) {
        return 0;
    }
    static const bool configured = [] {
        mallopt(M_MMAP_THRESHOLD, kMappedBlock);
        mallopt(M_TOP_PAD, kFirstGrowth);
        // A block larger than the heap's free top makes it grow now, by the block and a step
        // (through a volatile pointer, or the compiler drops the pair).
        void* volatile block = std::malloc(std::size_t(4) << 20);
        std::free(block);
        mallopt(M_TOP_PAD, kKeptTop);
        return true;
    }();
    Q_UNUSED(configured);
    // The heap is the memory sbrk grows; its lines in the maps end with "[heap]". An advice splits
    // it into several lines (the part advised, the rest before and after it), and the heap grows
    // at its last one: the whole heap runs from the first line's start to the last one's end.
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) {
        return 0;
    }
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long first = 0;
        unsigned long long last = 0;
        if (std::strstr(line, "[heap]") && std::sscanf(line, "%llx-%llx", &first, &last) == 2) {
            low = low == 0 ? std::uintptr_t(first) : std::min(low, std::uintptr_t(first));
            high = std::max(high, std::uintptr_t(last));
        }
    }
    std::fclose(maps);
    // Advised to its very end: the blocks at the heap's top, the newest, are advised too. (Cut at
    // the last huge page boundary, up to 2 MB at the top stayed unadvised, as the heap's end fell.)
    const std::uintptr_t from = (low + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = high;
    if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) {
        return 0;
    }
    return to - from;
}

} // namespace HugePageHeap
