#pragma once

#include "Models/UsageRecord.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The learning rules of the usage store, kept pure so they can be tested without files.
namespace UsageScoring {

inline constexpr int kMaximumQueryKeys = 30;
// Counts stop growing here rather than overflow; it is also the largest count the data file
// keeps exactly (JSON numbers are doubles).
inline constexpr qint64 kMaximumCount = (qint64(1) << 53) - 1;

// The shared folded key of a typed query; empty means the use had no query.
QString queryKey(const QString& query);

// One more use at `now` under `query` (see kMaximumQueryKeys for the cut).
void recordUse(UsageRecord& record, const QString& query, const QDateTime& now);

// 42·log2(count+1) + 95·log2(queryCount+1) + 110·e^(−age/14 days); 0 without a record.
double score(const UsageRecord* record, const QString& query, const QDateTime& now);
// The same with the query's key already built, for callers that score many candidates at once.
double scoreForKey(const UsageRecord* record, const QString& queryKey, const QDateTime& now);

// "app:" and "website:" identifiers not excluded, newest first, ties by identifier. This sorts every
// record; the usage store reads the same list from a RecentUsageIndex it keeps in step.
QStringList recentLaunchableCandidateIDs(const QHash<QString, UsageRecord>& records,
                                         const QSet<QString>& suppressed, int limit);

// The first instant of year 1: the last use of an identifier never used.
QDateTime distantPast();

} // namespace UsageScoring
