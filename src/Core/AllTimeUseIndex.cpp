#include "Core/AllTimeUseIndex.h"

#include "Core/DockPolicy.h"

bool AllTimeUseIndex::isIndexed(const QString& candidateID, qint64 count)
{
    return count >= 1 && DockPolicy::isSupported(candidateID);
}

void AllTimeUseIndex::rebuild(const QHash<QString, UsageRecord>& records)
{
    m_entries.clear();
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (isIndexed(it.key(), it.value().count)) {
            m_entries.insert(Entry{it.value().count, it.key().toUcs4(), it.key()});
        }
    }
}

void AllTimeUseIndex::clear()
{
    m_entries.clear();
}

void AllTimeUseIndex::replace(const QString& candidateID, qint64 before, qint64 after)
{
    if (before == after || !DockPolicy::isSupported(candidateID)) {
        return;
    }
    const QList<uint> scalars = candidateID.toUcs4();
    if (isIndexed(candidateID, before)) {
        m_entries.erase(Entry{before, scalars, candidateID});
    }
    if (isIndexed(candidateID, after)) {
        m_entries.insert(Entry{after, scalars, candidateID});
    }
}

void AllTimeUseIndex::visit(const std::function<bool(const QString&)>& visit) const
{
    for (const Entry& entry : m_entries) {
        if (!visit(entry.candidateID)) {
            return;
        }
    }
}
