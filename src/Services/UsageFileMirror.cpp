#include "Services/UsageFileMirror.h"

#include "Core/UsageJson.h"

#include <utility>

UsageFileMirror::UsageFileMirror(const QHash<QString, UsageRecord>& records) : m_records(records)
{
    // Its own nodes now: a table still shared with the store would be copied by the store's first
    // change, on the main thread.
    m_records.detach();
}

void UsageFileMirror::put(const QString& candidateID, const UsageRecord& record)
{
    const std::lock_guard lock(m_mutex);
    m_changes.insert(candidateID, record);
}

void UsageFileMirror::remove(const QString& candidateID)
{
    const std::lock_guard lock(m_mutex);
    m_changes.insert(candidateID, std::nullopt);
}

void UsageFileMirror::clear()
{
    const std::lock_guard lock(m_mutex);
    m_changes.clear();
    m_cleared = true;
}

QByteArray UsageFileMirror::encode()
{
    QHash<QString, std::optional<UsageRecord>> changes;
    bool cleared = false;
    {
        const std::lock_guard lock(m_mutex);
        changes.swap(m_changes);
        cleared = std::exchange(m_cleared, false);
    }
    if (cleared) {
        m_records.clear();
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value()) {
            m_records.insert(it.key(), *it.value());
        } else {
            m_records.remove(it.key());
        }
    }
    return UsageJson::encodedFile(m_records);
}
