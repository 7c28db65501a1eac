#include "Platform/Linux/HugePageHeap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Whether the mapping of this process that holds `address` may be backed by huge pages.
std::optional<bool> hugePageEligible(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    static const QRegularExpression range(QStringLiteral("^([0-9a-f]+)-([0-9a-f]+) "));
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line);
        if (const auto match = range.match(text); match.hasMatch()) {
            inside = match.captured(1).toULongLong(nullptr, 16) <= at &&
                     at < match.captured(2).toULongLong(nullptr, 16);
        } else if (inside && text.startsWith(QStringLiteral("THPeligible:"))) {
            return text.trimmed().endsWith(u'1');
        }
    }
    return std::nullopt;
}

// The last byte of the heap's mappings, or none.
std::optional<std::uintptr_t> heapTop()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<std::uintptr_t> top;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.endsWith("[heap]")) {
            const std::uintptr_t end =
                line.mid(line.indexOf('-') + 1, line.indexOf(' ') - line.indexOf('-') - 1)
                    .toULongLong(nullptr, 16);
            top = std::max(top.value_or(0), end - 1);
        }
    }
    return top;
}

} // namespace

// What the program allocates after start-up lies in memory advised for huge pages.
TEST(HugePageHeapTest, BlocksAllocatedAfterTheAdviceMayLieInHugePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer allocates from memory of its own, not the C library's heap";
#endif
    const std::size_t advised = HugePageHeap::adviseHeap();
    if (advised == 0) {
        GTEST_SKIP() << "this system gives no huge pages on request";
    }
    EXPECT_GE(advised, std::size_t(2) << 20);
    const std::size_t size = std::size_t(3) << 20;
    const std::unique_ptr<char[]> index(new char[size]);
    std::memset(index.get(), 1, size);
    EXPECT_EQ(hugePageEligible(index.get() + size - 1), true);
}

// The first advice splits the heap's mapping in the maps; a later call, once the heap has grown
// past what was advised, still advises the newer part.
TEST(HugePageHeapTest, ALaterCallAdvisesWhatTheHeapGrewBySinceTheFirst)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer allocates from memory of its own, not the C library's heap";
#endif
    if (HugePageHeap::adviseHeap() == 0) {
        GTEST_SKIP() << "this system gives no huge pages on request";
    }
    // Blocks below the mapped size, kept, until the heap has grown by well over one growth step.
    std::vector<std::unique_ptr<char[]>> blocks;
    const std::size_t block = std::size_t(4) << 20;
    for (int i = 0; i < 24; ++i) {
        blocks.emplace_back(new char[block]);
        std::memset(blocks.back().get(), 1, block);
    }
    // The newest block lies at the heap's top, wherever its last huge page boundary falls.
    const char* newest = blocks.back().get() + block - 1;
    ASSERT_NE(hugePageEligible(newest), std::nullopt) << "the block lies in the heap";
    EXPECT_GE(HugePageHeap::adviseHeap(), std::size_t(64) << 20);
    EXPECT_EQ(hugePageEligible(newest), true);
    // Up to the heap's last byte, whether or not its end falls on a huge page boundary.
    const auto top = heapTop();
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(hugePageEligible(reinterpret_cast<const void*>(*top)), true);
}
