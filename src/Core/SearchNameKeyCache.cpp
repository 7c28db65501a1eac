/*
 * Looks up a name's keys and computes them on a miss, holding one mutex throughout.
 */
#include "Core/SearchNameKeyCache.h"

SearchNameKeys SearchNameKeyCache::value(const QString& name)
{
    const std::lock_guard guard(m_lock);
    if (const auto found = m_storage.constFind(name); found != m_storage.cend()) {
        return *found;
    }
    SearchNameKeys keys = SearchNameKeys::forName(name);
    // Checked before inserting, so the map can reach 2001 names before the next new one empties
    // it.
    if (m_storage.size() > capacity) {
        m_storage.clear();
    }
    m_storage.insert(name, keys);
    return keys;
}

qsizetype SearchNameKeyCache::size() const
{
    const std::lock_guard guard(m_lock);
    return m_storage.size();
}
