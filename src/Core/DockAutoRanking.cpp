/*
 * Orders dock identifiers by their uses within a window of calendar days, then by all-time uses,
 * then by scalar order. Two routes lead to that order: rankedIDs sorts every candidate and
 * firstResolvable cuts the result, while firstResolvableRanked sorts only what was used in the
 * window and takes the rest from a source that is ordered already. Both rely on windowStart and
 * repeat the same bucket filter and tie-breaks, so a change to one route has to be made in the
 * other. Nothing is kept between calls.
 */
#include "Core/DockAutoRanking.h"

#include "Core/DockPolicy.h"

#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace DockAutoRanking {

QDateTime windowStart(const QDateTime& now, const QByteArray& timeZoneID)
{
    const QByteArray zoneID = timeZoneID.isEmpty() ? QTimeZone::systemTimeZoneId() : timeZoneID;
    // ICU answers an unknown name with a zone that behaves as GMT, not with null, so a misspelt
    // name moves the window to UTC days instead of failing.
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneID.toStdString())));
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone, so the unique_ptr has to let go of it or it would
    // be deleted twice.
    icu::GregorianCalendar calendar(zone.release(), status);
    if (U_FAILURE(status)) {
        // A start in 1870 stands for "no lower bound": when ICU fails, old buckets still count
        // instead of all being dropped.
        return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()).addYears(-100);
    }
    // ICU calls do nothing once `status` holds a failure, so the one check after getTime covers
    // setTime and add as well.
    calendar.setTime(UDate(now.toMSecsSinceEpoch()), status);
    // Midnight of today, then back by calendar days: ICU keeps local midnight across a change of
    // offset, where subtracting 29 × 24 hours would not.
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    // Today is one of the days, hence the minus one: from 30 March, 29 days back is 1 March, which
    // makes 30 days.
    calendar.add(UCAL_DATE, -(windowDays - 1), status);
    const UDate start = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()).addYears(-100);
    }
    return QDateTime::fromMSecsSinceEpoch(qint64(start), QTimeZone::utc());
}

QStringList rankedIDs(const QList<UsageActivityBucket>& buckets, const QHash<QString, qint64>& allTimeCounts,
                      const QDateTime& now, const QByteArray& timeZoneID)
{
    const QDateTime start = windowStart(now, timeZoneID);
    QHash<QString, qint64> recent;
    for (const UsageActivityBucket& bucket : buckets) {
        // Both ends are inclusive. The upper one leaves out buckets that lie after `now`, as a
        // clock set back could leave behind.
        if (bucket.count >= 1 && bucket.hour >= start && bucket.hour <= now &&
            DockPolicy::isSupported(bucket.id)) {
            recent[bucket.id] += bucket.count;
        }
    }
    // Identifiers from the window go in first and the all-time ones only if not among them, so
    // each appears once, even one that has buckets but no all-time count.
    QStringList candidates = recent.keys();
    for (auto it = allTimeCounts.cbegin(); it != allTimeCounts.cend(); ++it) {
        if (it.value() >= 1 && DockPolicy::isSupported(it.key()) && !recent.contains(it.key())) {
            candidates.append(it.key());
        }
    }
    // A missing key reads as 0, so window use beats any all-time total: 3 recent uses come before
    // 0 recent and 500 in all.
    std::sort(candidates.begin(), candidates.end(), [&](const QString& a, const QString& b) {
        const qint64 recentA = recent.value(a), recentB = recent.value(b);
        if (recentA != recentB) {
            return recentA > recentB;
        }
        const qint64 allA = allTimeCounts.value(a), allB = allTimeCounts.value(b);
        if (allA != allB) {
            return allA > allB;
        }
        // Unicode scalar order; UTF-16 order differs only above the basic plane, where
        // comparing the UCS-4 forms keeps it exact.
        return a.toUcs4() < b.toUcs4();
    });
    return candidates;
}

QHash<QString, qint64> allTimeCounts(const QHash<QString, UsageRecord>& records)
{
    QHash<QString, qint64> counts;
    counts.reserve(records.size());
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        // Counts of zero are copied too; rankedIDs leaves them out itself.
        counts.insert(it.key(), it.value().count);
    }
    return counts;
}

QStringList firstResolvable(const QStringList& ranked, int limit,
                            const std::function<bool(const QString&)>& resolves)
{
    // A limit of 0 or less becomes 1, and one above the capacity becomes the capacity.
    limit = std::clamp(limit, 1, DockPolicy::capacity);
    QStringList kept;
    for (const QString& identifier : ranked) {
        if (kept.size() >= limit) {
            break;
        }
        if (resolves(identifier)) {
            kept.append(identifier);
        }
    }
    return kept;
}

QStringList firstResolvableRanked(const QList<UsageActivityBucket>& buckets,
                                  const std::function<qint64(const QString&)>& allTimeCount,
                                  const AllTimeVisitor& byAllTimeCount, const QDateTime& now, int limit,
                                  const std::function<bool(const QString&)>& resolves,
                                  const QByteArray& timeZoneID)
{
    limit = std::clamp(limit, 1, DockPolicy::capacity);
    const QDateTime start = windowStart(now, timeZoneID);
    QHash<QString, qint64> recent;
    for (const UsageActivityBucket& bucket : buckets) {
        if (bucket.count >= 1 && bucket.hour >= start && bucket.hour <= now &&
            DockPolicy::isSupported(bucket.id)) {
            recent[bucket.id] += bucket.count;
        }
    }
    // Those used within the window, in rankedIDs()'s order: every one of them comes before the rest.
    struct RecentCandidate {
        qint64 recent;
        qint64 allTime;
        // Converted once for each candidate, so that the sort need not convert both identifiers at
        // each comparison.
        QList<uint> scalars;
        QString id;
    };
    std::vector<RecentCandidate> recentFirst;
    recentFirst.reserve(std::size_t(recent.size()));
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        recentFirst.push_back({it.value(), allTimeCount(it.key()), it.key().toUcs4(), it.key()});
    }
    std::sort(recentFirst.begin(), recentFirst.end(), [](const RecentCandidate& a, const RecentCandidate& b) {
        if (a.recent != b.recent) {
            return a.recent > b.recent;
        }
        if (a.allTime != b.allTime) {
            return a.allTime > b.allTime;
        }
        return a.scalars < b.scalars;
    });
    QStringList kept;
    for (const RecentCandidate& candidate : recentFirst) {
        // Returning here spares the all-time source entirely when the window's identifiers fill
        // the dock.
        if (kept.size() >= limit) {
            return kept;
        }
        if (resolves(candidate.id)) {
            kept.append(candidate.id);
        }
    }
    // Then the others by all-time use, read from the index only as far as needed.
    byAllTimeCount([&](const QString& id) {
        // Needed when the last recent candidate took the last place: the loop above then ends
        // without returning, and the visitor starts with a full list.
        if (kept.size() >= limit) {
            return false;
        }
        // Identifiers from the window have had their turn, whether they resolved or not; without
        // this check a kept one would appear twice.
        if (!recent.contains(id) && resolves(id)) {
            kept.append(id);
        }
        // False as soon as the last place is taken, so the source need not produce one more
        // identifier.
        return kept.size() < limit;
    });
    return kept;
}

} // namespace DockAutoRanking
