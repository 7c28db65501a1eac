/*
 * Computes the usage dashboard's figures and orders its rankings. `summarize` first fills one
 * table of counts and one of kinds, either from the all-time counts or from the activity buckets
 * inside the window, and everything after that works from those two tables alone. Totals come
 * before the rankings because each share divides by the finished total. ICU calendars turn
 * instants into local days and hours, and one comparison, `rankedBefore`, decides the order in
 * each ranking and in the combined one.
 */
#include "Core/UsageDashboardAggregator.h"

#include "Core/LocalizedStandardOrder.h"

#include <QTimeZone>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace {

constexpr UsageItemKind kRankedKinds[] = {UsageItemKind::application, UsageItemKind::website,
                                          UsageItemKind::command};

// The calendar takes ownership of the zone made for it. A null result means ICU reported a
// failure, so callers must test for it before use.
std::unique_ptr<icu::Calendar> calendarIn(const QByteArray& timeZoneID)
{
    const QByteArray zoneID = timeZoneID.isEmpty() ? QTimeZone::systemTimeZoneId() : timeZoneID;
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneID.toStdString())), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return calendar;
}

// A larger count comes first, so its comparison is turned round, while titles and identifiers
// ascend. The identifier settles equal titles, which makes the order total as long as no
// identifier occurs twice.
bool rankedBefore(const QCollator& collator, const UsageRankingEntry& a, const UsageRankingEntry& b)
{
    if (a.count != b.count) {
        return a.count > b.count;
    }
    if (const int titles = collator.compare(a.item.title, b.item.title); titles != 0) {
        return titles < 0;
    }
    return a.item.id < b.item.id;
}

} // namespace

qint64 UsageHeatMap::maximum() const
{
    qint64 result = 0;
    for (const auto& row : cells) {
        result = std::max(result, *std::max_element(row.begin(), row.end()));
    }
    return result;
}

std::optional<int> UsageHeatMap::busiestWeekday() const
{
    std::optional<int> best;
    qint64 bestSum = 0;
    for (int row = 0; row < int(cells.size()); ++row) {
        qint64 sum = 0;
        for (const qint64 cell : cells[row]) {
            sum += cell;
        }
        // Starting from 0 with a strict comparison gives both promises of the header: sums of 0,
        // 4, 4 choose row 1, and all zeros never set `best`.
        if (sum > bestSum) {
            bestSum = sum;
            best = row;
        }
    }
    return best;
}

std::optional<int> UsageHeatMap::busiestHour() const
{
    std::optional<int> best;
    qint64 bestSum = 0;
    for (int hour = 0; hour < 24; ++hour) {
        qint64 sum = 0;
        for (const auto& row : cells) {
            sum += row[hour];
        }
        if (sum > bestSum) {
            bestSum = sum;
            best = hour;
        }
    }
    return best;
}

// Each list may already be cut to the ranking limit. The first `limit` places here are still
// right, since an entry cut from its own kind had at least that many entries ahead of it.
QList<UsageRankingEntry> UsageDashboardSummary::combinedRanking() const
{
    QList<UsageRankingEntry> joined;
    for (const UsageItemKind kind : kRankedKinds) {
        joined += rankings.value(kind);
    }
    UsageDashboardAggregator::sortRanking(joined);
    return joined;
}

namespace UsageDashboardAggregator {

std::optional<int> windowDays(UsageDashboardPeriod period)
{
    switch (period) {
    case UsageDashboardPeriod::days7:
        return 7;
    case UsageDashboardPeriod::days30:
        return 30;
    case UsageDashboardPeriod::days90:
        return 90;
    case UsageDashboardPeriod::allTime:
        break;
    }
    return std::nullopt;
}

QDateTime windowStart(const QDateTime& now, int days, const QByteArray& timeZoneID)
{
    const std::unique_ptr<icu::Calendar> calendar = calendarIn(timeZoneID);
    if (!calendar) {
        // Without a usable calendar the start keeps the time of day of `now` instead of moving to
        // midnight.
        return now.addDays(-(days - 1));
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(UDate(now.toMSecsSinceEpoch()), status);
    // Local midnight, then back by calendar days: a day that loses or gains an hour to daylight
    // saving still counts as one day.
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    // Today is one of the days, hence one less: for 7 days, a Wednesday at 15:00 goes back 6 days
    // to the previous Thursday at 00:00.
    calendar->add(UCAL_DATE, -(days - 1), status);
    const UDate start = calendar->getTime(status);
    // One check is enough for the whole chain, because ICU calls leave a failed status in place
    // and do nothing more.
    if (U_FAILURE(status)) {
        return now.addDays(-(days - 1));
    }
    // The result is the instant of local midnight expressed in UTC, so its own date and hour
    // fields need not read as midnight.
    return QDateTime::fromMSecsSinceEpoch(qint64(start), QTimeZone::utc());
}

void sortRanking(QList<UsageRankingEntry>& entries)
{
    const QCollator collator = LocalizedStandardOrder::collator();
    std::stable_sort(
        entries.begin(), entries.end(),
        [&](const UsageRankingEntry& a, const UsageRankingEntry& b) { return rankedBefore(collator, a, b); });
}

UsageDashboardSummary summarize(const QList<UsageActivityBucket>& buckets,
                                const QHash<QString, qint64>& allTimeCounts, UsageDashboardPeriod period,
                                const QDateTime& now, const std::optional<QDateTime>& retentionStart,
                                const UsageItemResolver& resolver, int rankingLimit,
                                const QByteArray& timeZoneID)
{
    UsageDashboardSummary summary;
    summary.period = period;
    summary.end = now;

    QHash<QString, qint64> counts;
    QHash<QString, UsageItemKind> kinds;
    const std::optional<int> days = windowDays(period);
    // All time has no window: `start` and `heatMap` stay unset, and the buckets are not looked at.
    if (!days) {
        for (auto it = allTimeCounts.cbegin(); it != allTimeCounts.cend(); ++it) {
            if (it.value() < 1) {
                continue;
            }
            if (const std::optional<UsageItemKind> kind = UsageItemKinds::classify(it.key())) {
                counts.insert(it.key(), it.value());
                kinds.insert(it.key(), *kind);
            }
        }
    } else {
        const QDateTime start = windowStart(now, *days, timeZoneID);
        summary.start = start;
        // Retention can only narrow what is counted. If a 90-day window meets records kept from 30
        // days ago, only those 30 days are summed, while `summary.start` still names the full
        // window.
        const QDateTime effectiveStart =
            retentionStart && retentionStart->isValid() && *retentionStart > start ? *retentionStart : start;
        const qint64 startMs = effectiveStart.toMSecsSinceEpoch();
        const qint64 nowMs = now.toMSecsSinceEpoch();
        UsageHeatMap heatMap;
        const std::unique_ptr<icu::Calendar> calendar = calendarIn(timeZoneID);
        // The log is ordered by hour, so consecutive buckets mostly share one hour: ask the
        // calendar once per hour, not once per bucket.
        // The cell is kept as two plain numbers (-1: the hour has none) rather than an optional
        // pair, which GCC's optimised builds warn may be read uninitialised.
        qint64 cachedHourMs = std::numeric_limits<qint64>::min();
        int cachedDay = -1;
        int cachedHour = -1;
        for (const UsageActivityBucket& bucket : buckets) {
            const qint64 hourMs = bucket.hour.toMSecsSinceEpoch();
            // Both ends are inclusive, so a bucket stamped exactly at the start or at `now`
            // counts.
            if (bucket.count < 1 || !bucket.hour.isValid() || hourMs < startMs || hourMs > nowMs) {
                continue;
            }
            // Each identifier that classifies is classified once and then remembered. An entry in
            // `kinds` is made before the one in `counts`, so the later lookups by counted
            // identifier always find a kind.
            auto known = kinds.constFind(bucket.id);
            if (known == kinds.cend()) {
                const std::optional<UsageItemKind> kind = UsageItemKinds::classify(bucket.id);
                if (!kind) {
                    continue;
                }
                known = kinds.insert(bucket.id, *kind);
            }
            counts[bucket.id] += bucket.count;
            if (hourMs != cachedHourMs) {
                cachedHourMs = hourMs;
                // The cell is cleared before asking the calendar. If that fails, the hour's uses
                // still enter the totals and are missing only from the heat map, rather than
                // landing in the previous hour's cell.
                cachedDay = -1;
                cachedHour = -1;
                if (calendar) {
                    UErrorCode status = U_ZERO_ERROR;
                    calendar->setTime(UDate(hourMs), status);
                    const int weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
                    const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
                    if (U_SUCCESS(status) && weekday >= 1 && weekday <= 7 && hour >= 0 && hour < 24) {
                        // ICU numbers Sunday 1 to Saturday 7, and the rows begin on Monday: Monday
                        // 2 becomes 0, Saturday 7 becomes 5 and Sunday 1 becomes 6.
                        cachedDay = (weekday + 5) % 7;
                        cachedHour = hour;
                    }
                }
            }
            if (cachedDay >= 0) {
                heatMap.cells[cachedDay][cachedHour] += bucket.count;
            }
        }
        summary.heatMap = heatMap;
    }

    // Scheduling and unnamed items are included in the total, so the ranked shares need not add up
    // to 1. With 8 application uses and 2 scheduling uses, the applications' shares sum to 0.8.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        summary.countsByKind[kinds.value(it.key())] += it.value();
        summary.total += it.value();
    }
    summary.distinctItems = counts.size();

    // A negative limit acts as 0 and leaves the rankings empty.
    const qsizetype limit = std::max(rankingLimit, 0);
    QHash<UsageItemKind, QList<UsageRankingEntry>> byKind;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const UsageItemKind kind = kinds.value(it.key());
        // Skipped before the resolver is asked, otherwise these identifiers would end up among the
        // unnamed items.
        if (kind == UsageItemKind::scheduling) {
            continue;
        }
        if (const std::optional<UsageItemInfo> item = resolver.resolve(it.key())) {
            const double share = summary.total < 1 ? 0.0 : double(it.value()) / double(summary.total);
            byKind[kind].append(UsageRankingEntry{*item, it.value(), share});
        } else {
            summary.unnamedItems.append(it.key());
        }
    }
    // Hash iteration has no fixed order, so sorting keeps the list equal between runs over the
    // same data.
    summary.unnamedItems.sort();
    for (const UsageItemKind kind : kRankedKinds) {
        QList<UsageRankingEntry> entries = byKind.value(kind);
        if (entries.size() > limit) {
            // Only the first `limit` places are kept; identifiers are unique, so the order is
            // total and a partial sort gives the same places as a stable one.
            const QCollator collator = LocalizedStandardOrder::collator();
            std::partial_sort(entries.begin(), entries.begin() + limit, entries.end(),
                              [&](const UsageRankingEntry& a, const UsageRankingEntry& b) {
                                  return rankedBefore(collator, a, b);
                              });
            entries.resize(limit);
        } else {
            sortRanking(entries);
        }
        // Inserted even when empty, which is what keeps all three kinds present in `rankings`.
        summary.rankings.insert(kind, entries);
    }
    return summary;
}

} // namespace UsageDashboardAggregator
