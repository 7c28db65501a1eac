#pragma once

#include "Models/UsageActivityBucket.h"
#include "Models/UsageRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

// The order of the automatic dock: uses in the current day and the 29 calendar days before it
// first, then all-time uses, then the identifier. Pure; callers skip what no longer resolves.
namespace DockAutoRanking {

inline constexpr int windowDays = 30;

// The start of the day `windowDays - 1` calendar days before the day of `now`, in the given time
// zone (an IANA name; empty: the system's). Calendar days, so a day that loses or gains an hour
// to daylight saving still counts as one.
QDateTime windowStart(const QDateTime& now, const QByteArray& timeZoneID = {});

QStringList rankedIDs(const QList<UsageActivityBucket>& buckets, const QHash<QString, qint64>& allTimeCounts,
                      const QDateTime& now, const QByteArray& timeZoneID = {});

// The all-time counts of the usage records, for rankedIDs.
QHash<QString, qint64> allTimeCounts(const QHash<QString, UsageRecord>& records);
// The first `limit` (clamped to 1 … the dock's capacity) ranked identifiers that `resolves`
// accepts: what the automatic dock shows, and what the settings page previews.
QStringList firstResolvable(const QStringList& ranked, int limit,
                            const std::function<bool(const QString&)>& resolves);

// firstResolvable(rankedIDs(...)) without ranking every record: `allTimeCount` gives one
// identifier's count, and `byAllTimeCount` gives the used identifiers the dock can hold in the
// all-time order (count, highest first, then Unicode scalar order) until its visitor returns false
// (an AllTimeUseIndex). Identifiers used within the window come first, as in rankedIDs().
using AllTimeVisitor = std::function<void(const std::function<bool(const QString&)>&)>;
QStringList firstResolvableRanked(const QList<UsageActivityBucket>& buckets,
                                  const std::function<qint64(const QString&)>& allTimeCount,
                                  const AllTimeVisitor& byAllTimeCount, const QDateTime& now, int limit,
                                  const std::function<bool(const QString&)>& resolves,
                                  const QByteArray& timeZoneID = {});

} // namespace DockAutoRanking
