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

} // namespace DockAutoRanking
