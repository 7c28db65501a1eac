#include "Core/UsageDashboardAggregator.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using UsageDashboardAggregator::summarize;

QDateTime localTime(const char* local, const QByteArray& zone = "Asia/Tokyo")
{
    const QString text = QString::fromLatin1(local);
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                     QTime::fromString(text.mid(11), Qt::ISODate), QTimeZone(zone));
}

IndexedApplication dashboardApp(const QString& name, const QString& id)
{
    return IndexedApplication(name, id, QUrl::fromLocalFile("/usr/share/applications/" + id));
}

UsageItemResolver resolverFor(const QList<IndexedApplication>& apps, QList<WorkflowDefinition> workflows = {})
{
    return UsageItemResolver(apps, {}, {}, workflows);
}

TEST(UsageDashboardAggregatorTest, WindowStartsAtLocalMidnightByCalendarDays)
{
    struct Case {
        const char* zone;
        const char* now;
        int days;
        const char* start;
    };
    const Case cases[] = {
        // A Wednesday afternoon: the 7-day window opens on the Thursday six days earlier.
        {"Asia/Tokyo", "2026-12-09T15:00:00", 7, "2026-12-03T00:00:00"},
        {"Asia/Tokyo", "2026-03-02T08:30:00", 7, "2026-02-24T00:00:00"},
        {"Asia/Tokyo", "2026-03-01T00:00:00", 30, "2026-01-31T00:00:00"},
        {"Asia/Tokyo", "2026-01-05T23:59:00", 90, "2025-10-08T00:00:00"},
        // Across the spring and autumn changes of offset, midnight stays midnight.
        {"Europe/Berlin", "2026-04-02T10:00:00", 7, "2026-03-27T00:00:00"},
        {"Europe/Berlin", "2026-11-03T10:00:00", 30, "2026-10-05T00:00:00"},
        {"America/New_York", "2026-03-10T00:30:00", 7, "2026-03-04T00:00:00"},
    };
    for (const Case& c : cases) {
        const QDateTime start =
            UsageDashboardAggregator::windowStart(localTime(c.now, c.zone), c.days, c.zone);
        EXPECT_EQ(start, localTime(c.start, c.zone)) << c.zone << " " << c.now << " " << c.days;
    }
}

TEST(UsageDashboardAggregatorTest, EmptyInputGivesZeroFiguresAndEmptyRankings)
{
    const QDateTime now = localTime("2026-12-09T15:00:00");
    const UsageDashboardSummary week =
        summarize({}, {}, UsageDashboardPeriod::days7, now, std::nullopt, {}, 10, "Asia/Tokyo");
    EXPECT_EQ(week.total, 0);
    EXPECT_TRUE(week.countsByKind.isEmpty());
    EXPECT_EQ(week.distinctItems, 0);
    EXPECT_EQ(week.rankings.keys(),
              (QList{UsageItemKind::application, UsageItemKind::website, UsageItemKind::command}));
    ASSERT_TRUE(week.heatMap);
    EXPECT_EQ(week.heatMap->maximum(), 0);
    EXPECT_FALSE(week.heatMap->busiestWeekday());
    EXPECT_FALSE(week.heatMap->busiestHour());
    EXPECT_EQ(week.start, localTime("2026-12-03T00:00:00"));
    EXPECT_EQ(week.end, now);

    const UsageDashboardSummary all =
        summarize({}, {}, UsageDashboardPeriod::allTime, now, std::nullopt, {}, 10, "Asia/Tokyo");
    EXPECT_FALSE(all.heatMap);
    EXPECT_FALSE(all.start);
    EXPECT_EQ(all.rankings.size(), 3);
}

TEST(UsageDashboardAggregatorTest, CountsOnlyBucketsInsideTheWindowAndRetention)
{
    const QDateTime now = localTime("2026-12-09T15:00:00"); // a Wednesday
    const QList<UsageActivityBucket> buckets = {
        {"app:a", localTime("2026-12-02T23:00:00"), 100}, // the day before the window
        {"app:a", localTime("2026-12-03T00:00:00"), 1},   // the window's first hour
        {"app:a", localTime("2026-12-07T09:00:00"), 0},   // no uses
        {"file:/tmp/x", localTime("2026-12-08T09:00:00"), 5},
        {"app:a", localTime("2026-12-09T16:00:00"), 50}, // after now: a clock set back
        {"callword:r", localTime("2026-12-09T10:00:00"), 2},
        {"workflow:gone", localTime("2026-12-09T11:00:00"), 3},
    };
    const UsageItemResolver resolver = resolverFor({dashboardApp("A", "a")});
    const UsageDashboardSummary week =
        summarize(buckets, {}, UsageDashboardPeriod::days7, now, std::nullopt, resolver, 10, "Asia/Tokyo");
    EXPECT_EQ(week.total, 6);
    EXPECT_EQ(week.distinctItems, 3);
    EXPECT_EQ(week.countsByKind, (QMap<UsageItemKind, qint64>{{UsageItemKind::application, 1},
                                                              {UsageItemKind::scheduling, 2},
                                                              {UsageItemKind::command, 3}}));
    ASSERT_EQ(week.ranking(UsageItemKind::application).size(), 1);
    EXPECT_DOUBLE_EQ(week.ranking(UsageItemKind::application)[0].share, 1.0 / 6.0);
    EXPECT_TRUE(week.ranking(UsageItemKind::command).isEmpty()); // deleted command: counted, not ranked

    // A 3-day log under the 30-day period: only from 00:00 two days ago, yet the start stays.
    const QDateTime retention = localTime("2026-12-07T00:00:00");
    const QList<UsageActivityBucket> older = {{"app:a", localTime("2026-12-06T23:00:00"), 4},
                                              {"app:a", localTime("2026-12-07T00:00:00"), 1}};
    const UsageDashboardSummary month =
        summarize(older, {}, UsageDashboardPeriod::days30, now, retention, resolver, 10, "Asia/Tokyo");
    EXPECT_EQ(month.total, 1);
    EXPECT_EQ(month.start, localTime("2026-11-10T00:00:00"));
}

TEST(UsageDashboardAggregatorTest, HeatMapRowsStartOnMondayInTheCalendarsZone)
{
    const QDateTime now = localTime("2026-12-13T23:00:00"); // a Sunday
    const QList<UsageActivityBucket> buckets = {
        {"app:a", localTime("2026-12-07T08:00:00"), 1}, // Monday
        {"app:a", localTime("2026-12-12T21:00:00"), 2}, // Saturday
        {"app:a", localTime("2026-12-13T00:00:00"), 3}, // Sunday, just after midnight
        {"app:a", localTime("2026-12-13T08:00:00"), 3},
    };
    const UsageDashboardSummary week =
        summarize(buckets, {}, UsageDashboardPeriod::days7, now, std::nullopt, {}, 10, "Asia/Tokyo");
    ASSERT_TRUE(week.heatMap);
    EXPECT_EQ(week.heatMap->cells[0][8], 1);
    EXPECT_EQ(week.heatMap->cells[5][21], 2);
    EXPECT_EQ(week.heatMap->cells[6][0], 3);
    EXPECT_EQ(week.heatMap->maximum(), 3);
    EXPECT_EQ(week.heatMap->busiestWeekday(), 6);
    EXPECT_EQ(week.heatMap->busiestHour(), 8);

    // The same instants seen from UTC fall on other hours (and the Sunday 00:00 on Saturday).
    const UsageDashboardSummary utc =
        summarize(buckets, {}, UsageDashboardPeriod::days7, now, std::nullopt, {}, 10, "UTC");
    EXPECT_EQ(utc.heatMap->cells[5][15], 3);

    UsageHeatMap tie;
    tie.cells[2][5] = 4;
    tie.cells[1][3] = 4;
    EXPECT_EQ(tie.busiestHour(), 3);
    EXPECT_EQ(tie.busiestWeekday(), 1);
}

TEST(UsageDashboardAggregatorTest, AllTimeRanksByCountThenTitleThenIdentifierWithinTheLimit)
{
    QList<IndexedApplication> apps = {dashboardApp("Item 10", "ten"), dashboardApp("Item 2", "two"),
                                      dashboardApp("Same", "s2"), dashboardApp("Same", "s1")};
    QHash<QString, qint64> counts = {{"app:ten", 5}, {"app:two", 5},  {"app:s2", 3},
                                     {"app:s1", 3},  {"app:zero", 0}, {"file:/etc/hosts", 9}};
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("n%1").arg(i);
        apps.append(dashboardApp(QStringLiteral("Many %1").arg(i), id));
        counts.insert("app:" + id, 1);
    }
    const UsageDashboardSummary all =
        summarize({}, counts, UsageDashboardPeriod::allTime, localTime("2026-12-09T15:00:00"), std::nullopt,
                  resolverFor(apps), 10, "Asia/Tokyo");
    EXPECT_EQ(all.total, 28);
    EXPECT_EQ(all.distinctItems, 16);
    QStringList order;
    for (const UsageRankingEntry& entry : all.ranking(UsageItemKind::application)) {
        order << entry.item.id;
    }
    EXPECT_EQ(order, (QStringList{"app:two", "app:ten", "app:s1", "app:s2", "app:n0", "app:n1", "app:n2",
                                  "app:n3", "app:n4", "app:n5"}));
    EXPECT_EQ(all.combinedRanking().size(), 10);
    EXPECT_TRUE(summarize({}, counts, UsageDashboardPeriod::allTime, {}, std::nullopt, resolverFor(apps), -1)
                    .ranking(UsageItemKind::application)
                    .isEmpty());
}

} // namespace
