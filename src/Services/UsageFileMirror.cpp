/*
 * Collects record changes from one thread and turns them into the file's bytes on another. The
 * changing side only queues under m_mutex; encode() swaps the queue out under that lock and does
 * the slow work under m_writerMutex alone. Where both locks are needed, m_writerMutex is taken
 * first.
 */
#include "Services/UsageFileMirror.h"

#include <utility>

UsageFileMirror::UsageFileMirror(const QHash<QString, UsageRecord>& records) : m_startUp(records) {}

void UsageFileMirror::put(const QString& candidateID, const UsageRecord& record)
{
    const std::lock_guard lock(m_mutex);
    m_changes.insert(candidateID, record);
}

void UsageFileMirror::remove(const QString& candidateID)
{
    const std::lock_guard lock(m_mutex);
    // Queued as an empty value rather than erased from the queue, because m_members may still hold
    // the record's text from an earlier write.
    m_changes.insert(candidateID, std::nullopt);
}

void UsageFileMirror::clear()
{
    const std::lock_guard lock(m_mutex);
    // Put A, clear, put B leaves only B: A is dropped here, and encode() empties m_members before
    // it applies what was queued later.
    m_changes.clear();
    m_cleared = true;
}

void UsageFileMirror::encodeStartUpRecords()
{
    if (!m_startUp) {
        return;
    }
    // Only read here: a table shared between threads may be read by both, and the store's first
    // change after this gives its table back to the store alone.
    const QHash<QString, UsageRecord>& records = *m_startUp;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        m_members.emplace(it.key(), UsageJson::encodedMember(it.key(), it.value()));
    }
    m_startUp.reset();
}

void UsageFileMirror::prepare()
{
    const std::lock_guard lock(m_writerMutex);
    encodeStartUpRecords();
}

QByteArray UsageFileMirror::encode()
{
    const std::lock_guard writing(m_writerMutex);
    // Must come before the changes are applied. Encoded afterwards, a start-up record that was
    // removed meanwhile would return to the file.
    encodeStartUpRecords();
    QHash<QString, std::optional<UsageRecord>> changes;
    bool cleared = false;
    {
        const std::lock_guard lock(m_mutex);
        changes.swap(m_changes);
        cleared = std::exchange(m_cleared, false);
    }
    if (cleared) {
        m_members.clear();
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value()) {
            m_members.insert_or_assign(it.key(), UsageJson::encodedMember(it.key(), *it.value()));
        } else {
            m_members.erase(it.key());
        }
    }
    return UsageJson::fileOfMembers(m_members);
}
