#include "Core/UsageScoring.h"

#include "Core/TextFold.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace UsageScoring {

namespace {

qint64 saturatingIncrement(qint64 value)
{
    return value >= kMaximumCount ? value : value + 1;
}

// How often the record's candidate was chosen under a query key. A record keeps a few keys
// (kMaximumQueryKeys), compared by their lengths first: a long pasted query is not hashed again
// for every record scored against it.
qint64 queryCountOf(const UsageRecord& record, const QString& key)
{
    for (auto it = record.queryCounts.cbegin(); it != record.queryCounts.cend(); ++it) {
        if (it.key() == key) {
            return it.value();
        }
    }
    return 0;
}

} // namespace

QString queryKey(const QString& query)
{
    return TextFold::fold(query);
}

void recordUse(UsageRecord& record, const QString& query, const QDateTime& now)
{
    record.count = saturatingIncrement(record.count);
    record.lastUsed = now;
    const QString key = queryKey(query);
    if (!key.isEmpty()) {
        record.queryCounts[key] = saturatingIncrement(record.queryCounts.value(key, 0));
    }
    if (record.queryCounts.size() <= kMaximumQueryKeys) {
        return;
    }
    // Highest counts first; equal counts in ascending key order, so the keys kept at the cut do
    // not depend on the hash order.
    QList<std::pair<QString, qint64>> entries;
    entries.reserve(record.queryCounts.size());
    for (auto it = record.queryCounts.cbegin(); it != record.queryCounts.cend(); ++it) {
        entries.append({it.key(), it.value()});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    entries.resize(kMaximumQueryKeys);
    record.queryCounts.clear();
    for (const auto& [key, count] : entries) {
        record.queryCounts.insert(key, count);
    }
}

double score(const UsageRecord* record, const QString& query, const QDateTime& now)
{
    return record ? scoreForKey(record, queryKey(query), now) : 0.0;
}

double scoreForKey(const UsageRecord* record, const QString& key, const QDateTime& now)
{
    if (!record) {
        return 0;
    }
    const double queryCount = key.isEmpty() ? 0.0 : double(queryCountOf(*record, key));
    const double age = double(now.toMSecsSinceEpoch() - record->lastUsed.toMSecsSinceEpoch()) / 1000.0;
    const double recency = age >= 0 ? 110.0 * std::exp(-age / 1'209'600.0) : 110.0;
    return 42.0 * std::log2(double(record->count) + 1.0) + 95.0 * std::log2(queryCount + 1.0) + recency;
}

QStringList recentLaunchableCandidateIDs(const QHash<QString, UsageRecord>& records,
                                         const QSet<QString>& suppressed, int limit)
{
    if (limit < 1) {
        return {};
    }
    QList<std::pair<QString, QDateTime>> recent;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        const QString& id = it.key();
        if ((id.startsWith(QLatin1String("app:")) || id.startsWith(QLatin1String("website:"))) &&
            !suppressed.contains(id)) {
            recent.append({id, it.value().lastUsed});
        }
    }
    std::sort(recent.begin(), recent.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QStringList ids;
    for (qsizetype i = 0; i < recent.size() && i < limit; ++i) {
        ids.append(recent[i].first);
    }
    return ids;
}

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

} // namespace UsageScoring
