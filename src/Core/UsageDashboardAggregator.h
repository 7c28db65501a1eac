#pragma once

#include "Core/UsageDashboard.h"
#include "Core/UsageItemResolver.h"
#include "Models/UsageActivityBucket.h"

#include <QByteArray>
#include <QHash>

// Turns the hourly activity log and the all-time use counts into the dashboard's figures. Pure:
// the caller hands in the clock's time and the time zone (an IANA name; empty: the system's) whose
// days, weekdays and hours the windows and the heat map use.
namespace UsageDashboardAggregator {

UsageDashboardSummary summarize(const QList<UsageActivityBucket>& buckets,
                                const QHash<QString, qint64>& allTimeCounts, UsageDashboardPeriod period,
                                const QDateTime& now, const std::optional<QDateTime>& retentionStart,
                                const UsageItemResolver& resolver, int rankingLimit,
                                const QByteArray& timeZoneID = {});

// Midnight of the day of `now`, moved back `days - 1` calendar days (not multiples of 24 hours).
QDateTime windowStart(const QDateTime& now, int days, const QByteArray& timeZoneID = {});
std::optional<int> windowDays(UsageDashboardPeriod period);

// Higher count first, then titles in the file manager's order, then identifiers.
void sortRanking(QList<UsageRankingEntry>& entries);

} // namespace UsageDashboardAggregator
