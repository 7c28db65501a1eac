/*
 * Pins down how dock identifiers are cleaned, merged and reached by digit keys, and how an
 * automatic dock is ranked from usage. Ranking combines time-stamped buckets inside a window with
 * all-time counts, and the time and zone are passed in, so results do not hang on the machine's
 * clock. The last test derives a count table and an index from one set of records, then requires
 * the full ranking and the index-driven one to agree.
 */
#include "Core/DockPolicy.h"
#include "Core/AllTimeUseIndex.h"
#include "Core/DockAutoRanking.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

using DockPolicy::AddResult;

TEST(DockPolicyTest, NormalizedKeepsSupportedIdentifiersOnceInFirstOrder)
{
    // Prefixes are matched with case, so "APP:B" is dropped rather than folded into "app:B". An
    // empty remainder is allowed: "workflow:" stays.
    EXPECT_EQ(DockPolicy::normalized(
                  {"app:A", "APP:B", "website:C", "app:A", "file:/x", "workflow:", "callword:r"}),
              QStringList({"app:A", "website:C", "workflow:"}));
}

TEST(DockPolicyTest, AddingMergesUnderTheLimit)
{
    // Nineteen numbered entries plus "app:A" make exactly 20, the limit used in the case below
    // that needs a full list.
    QStringList full;
    for (int i = 0; i < 19; ++i) {
        full << QStringLiteral("app:%1").arg(i);
    }
    full << "app:A";
    // The expected values read in this order: the resulting list, the identifiers added, those
    // already present, those with no room, and those of an unsupported kind.
    struct Case {
        const char* name;
        QStringList request;
        QStringList list;
        int limit;
        AddResult expected;
    };
    // Each requested identifier lands in one group, once. In the full case "website:W" finds no
    // room, yet "app:A" after it is still reported as present, so running out of room must not end
    // the walk. In the cleaning case "file:x" disappears from the stored list without being
    // reported, because the unsupported group describes the request alone.
    const Case cases[] = {
        {"duplicates are reported once",
         {"app:A", "app:A", "file:F", "file:F"},
         {},
         20,
         {{"app:A"}, {"app:A"}, {}, {}, {"file:F"}, false}},
        {"present even when full",
         {"website:W", "app:A"},
         full,
         20,
         {full, {}, {"app:A"}, {"website:W"}, {}, false}},
        {"the list is cleaned first",
         {"workflow:X"},
         {"app:A", "file:x", "app:A"},
         20,
         {{"app:A", "workflow:X"}, {"workflow:X"}, {}, {}, {}, false}},
        {"limit zero", {"app:A", "site:x"}, {}, 0, {{}, {}, {}, {"app:A"}, {"site:x"}, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DockPolicy::adding(c.request, c.list, c.limit), c.expected) << c.name;
    }
}

TEST(DockPolicyTest, DigitKeysOpenTheFirstNinePlaces)
{
    // macOS virtual key codes of the digit row, indexed by dock place. They do not rise with the
    // digits: 5 is 23 but 6 is 22, and 9 is 25, so a range check or a subtraction would open the
    // wrong place.
    const quint16 codes[] = {18, 19, 20, 21, 23, 22, 26, 28, 25};
    for (int place = 0; place < 9; ++place) {
        EXPECT_EQ(DockPolicy::shortcutIndex(codes[place]), place);
        EXPECT_EQ(DockPolicy::shortcutLabel(place), QStringLiteral("⌘%1").arg(place + 1));
    }
    // The 0 key, keypad 1 and keypad 9, a letter.
    for (quint16 other : {quint16(29), quint16(83), quint16(92), quint16(0)}) {
        // This tests for an empty result, not for zero: place 0 is a valid answer, and an optional
        // holding it counts as true.
        EXPECT_FALSE(DockPolicy::shortcutIndex(other)) << other;
    }
    // Labels exist for places 0 to 8; these are the values just outside both ends.
    EXPECT_FALSE(DockPolicy::shortcutLabel(9));
    EXPECT_FALSE(DockPolicy::shortcutLabel(-1));
}

const QByteArray tokyo = "Asia/Tokyo";

QDateTime tokyoTime(int month, int day, int hour)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone(tokyo));
}

TEST(DockAutoRankingTest, TheWindowIsTodayAndTheTwentyNineDaysBefore)
{
    // 30 June less 29 days is 1 June, which gives 30 calendar days with today included. The start
    // is local midnight, whatever the hour of now.
    const QDateTime now = tokyoTime(6, 30, 15);
    const QDateTime start = tokyoTime(6, 1, 0);
    EXPECT_EQ(DockAutoRanking::windowStart(now, tokyo), start);
    // The first bucket sits exactly on the window's start, so that bound is inclusive; the second
    // falls on 31 May at 23:00. The wrongly timed and unsupported entries have larger counts than
    // "app:edge", so one that slipped through would show up ahead of it.
    const QList<UsageActivityBucket> buckets{
        {"app:edge", start, 1},                  // counts
        {"app:before", start.addSecs(-3600), 5}, // an hour too early
        {"app:future", now.addSecs(3600), 5},    // after now
        {"app:zero", now.addSecs(-3600), 0},     // no uses
        {"callword:r", now, 9},                  // never in the dock
        {"file:/x", now, 9},
    };
    EXPECT_EQ(DockAutoRanking::rankedIDs(buckets, {}, now, tokyo), QStringList{"app:edge"});
}

TEST(DockAutoRankingTest, CalendarDaysSurviveDaylightSaving)
{
    // Berlin moves to summer time on 29 March 2026: 29 days back from 10 April is local midnight
    // of 12 March, which is 23:00 UTC, not the 22:00 that counting 24-hour days would give.
    const QByteArray berlin = "Europe/Berlin";
    const QDateTime now(QDate(2026, 4, 10), QTime(12, 0), QTimeZone(berlin));
    EXPECT_EQ(DockAutoRanking::windowStart(now, berlin),
              QDateTime(QDate(2026, 3, 12), QTime(0, 0), QTimeZone(berlin)));
}

TEST(DockAutoRankingTest, RecentUseFirstThenAllTimeThenIdentifier)
{
    const QDateTime now = tokyoTime(6, 30, 15);
    // "app:recent" leads with 2 uses in the window and the other three tie at 1. All-time counts
    // split them: 4 for "app:B" and "website:A", none for "website:onlyRecent", which comes last
    // of the three although its use is the latest. "app:B" then precedes "website:A" by
    // identifier.
    const QList<UsageActivityBucket> buckets{
        {"app:recent", now.addDays(-1), 2},
        {"website:onlyRecent", now.addDays(-2), 1},
        {"app:B", now.addDays(-3), 1},
        {"website:A", now.addDays(-3), 1},
    };
    // "app:old" follows everything used in the window despite its 50 uses. A zero count and an
    // unsupported kind keep the other two out altogether.
    const QHash<QString, qint64> allTime{{"app:recent", 2}, {"app:old", 50}, {"app:never", 0},
                                         {"file:/x", 90},   {"app:B", 4},    {"website:A", 4}};
    EXPECT_EQ(DockAutoRanking::rankedIDs(buckets, allTime, now, tokyo),
              QStringList({"app:recent", "app:B", "website:A", "website:onlyRecent", "app:old"}));
}

// The dock after a launch reads the all-time index only as far as it fills; it must show what ranking
// every record shows, whatever the window, the ties, the unresolvable entries and the size.
TEST(DockAutoRankingTest, TheIndexedRankingKeepsWhatRankingEveryRecordKeeps)
{
    const QDateTime now = tokyoTime(6, 30, 15);
    // Well before the window, so recent use can come from the buckets alone.
    const QDateTime old = now.addDays(-90);
    QHash<QString, UsageRecord> records;
    const auto use = [&](const QString& id, qint64 count) {
        records.insert(id, UsageRecord{count, old, {}});
    };
    // The counts cycle through 1 to 4, giving ten websites for each count, so much of the order
    // rests on the identifier tie-break.
    for (int n = 0; n < 40; ++n) {
        use(QStringLiteral("website:%1").arg(n), n % 4 + 1); // many equal counts
    }
    use("app:recent", 2);
    use("app:old", 50);
    use("app:never", 0);
    use("file:/x", 90);
    use("workflow:w", 7);
    use("app:B", 4);
    // Both have 3 uses and no recent ones, so comparing identifiers is all that can order them.
    use(QString::fromUtf8("app:\xf0\x9f\x98\x80"), 3); // above the basic plane: scalar order, not UTF-16
    use(QString::fromUtf8("app:\xef\xbd\x81"), 3);
    const QList<UsageActivityBucket> buckets{
        {"app:recent", now.addDays(-1), 2}, {"website:onlyRecent", now.addDays(-2), 1},
        {"app:B", now.addDays(-3), 1},      {"website:3", now.addDays(-3), 1},
        {"file:/x", now.addDays(-1), 9},    {"app:gone", now.addDays(-1), 5},
        {"website:7", now.addDays(-40), 9}, // before the window
    };
    AllTimeUseIndex index;
    // The index and the count table must come from the same records, or the comparison below would
    // mean nothing.
    index.rebuild(records);
    const auto allTime = DockAutoRanking::allTimeCounts(records);

    struct Case {
        const char* name;
        std::function<bool(const QString&)> resolves;
        QList<UsageActivityBucket> buckets;
    };
    // "app:gone" has recent uses but no record, so it ranks high without being in the index. The
    // case with no buckets leaves the index as the sole source of entries.
    const Case cases[] = {
        {"everything resolves", [](const QString&) { return true; }, buckets},
        {"gone and some websites do not",
         [](const QString& id) { return id != "app:gone" && !id.endsWith('1') && !id.endsWith('5'); },
         buckets},
        {"nothing used in the window", [](const QString& id) { return !id.endsWith('2'); }, {}},
        {"nothing resolves", [](const QString&) { return false; }, buckets},
    };
    for (const Case& c : cases) {
        // With the second resolver fewer than 40 entries remain, so the largest limit also covers
        // running out of candidates.
        for (const int limit : {0, 1, 3, 8, 20, 40}) {
            // The reference ranks everything first and applies the resolver and the limit
            // afterwards.
            const QStringList expected = DockAutoRanking::firstResolvable(
                DockAutoRanking::rankedIDs(c.buckets, allTime, now, tokyo), limit, c.resolves);
            const QStringList indexed = DockAutoRanking::firstResolvableRanked(
                c.buckets, [&](const QString& id) { return records.value(id).count; },
                [&](const std::function<bool(const QString&)>& visit) { index.visit(visit); }, now, limit,
                c.resolves, tokyo);
            EXPECT_EQ(indexed, expected) << c.name << ", limit " << limit;
        }
    }
}

} // namespace
