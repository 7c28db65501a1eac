/*
 * Keeps the launchable usage records in an ordered set, so the newest are read by walking from its
 * front. A rebuild fills the set from all records, and each later change swaps a single entry.
 */
#include "Core/RecentUsageIndex.h"

bool RecentUsageIndex::isLaunchable(const QString& candidateID)
{
    return candidateID.startsWith(QLatin1String("app:")) || candidateID.startsWith(QLatin1String("website:"));
}

void RecentUsageIndex::rebuild(const QHash<QString, UsageRecord>& records)
{
    m_entries.clear();
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (isLaunchable(it.key())) {
            m_entries.insert(Entry{it.value().lastUsed, it.key()});
        }
    }
}

void RecentUsageIndex::clear()
{
    m_entries.clear();
}

void RecentUsageIndex::replace(const QString& candidateID, const QDateTime* before, const QDateTime* after)
{
    if (!isLaunchable(candidateID)) {
        return;
    }
    // The time is part of the sort key, so the old entry is found only by its exact earlier time.
    // With another time nothing is erased, and the identifier would then be listed twice.
    if (before) {
        m_entries.erase(Entry{*before, candidateID});
    }
    if (after) {
        m_entries.insert(Entry{*after, candidateID});
    }
}

QStringList RecentUsageIndex::newest(const QSet<QString>& excluded, int limit) const
{
    QStringList ids;
    if (limit < 1) {
        return ids;
    }
    // Excluded identifiers rarely have a record (using one brings it back, dismissing one removes
    // its record), so the walk stays about `limit` long.
    for (auto it = m_entries.cbegin(); it != m_entries.cend() && ids.size() < limit; ++it) {
        if (!excluded.contains(it->candidateID)) {
            ids.append(it->candidateID);
        }
    }
    return ids;
}
