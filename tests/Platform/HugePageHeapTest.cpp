#include "Platform/Linux/HugePageHeap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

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
