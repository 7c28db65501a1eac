#pragma once

#include "Models/UsageRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

// The usage records as the writer thread keeps them for "usage.json". The main thread hands over each
// change (one record put or removed, or all gone) in constant time; the writer applies the changes
// that came since its last write to its own table and encodes that. The store's table is never
// shared with the writer: a table shared while it is encoded would be copied whole by the main
// thread's next change.
class UsageFileMirror {
public:
    // A copy of its own (made once, at start-up).
    explicit UsageFileMirror(const QHash<QString, UsageRecord>& records);

    // Main thread.
    void put(const QString& candidateID, const UsageRecord& record);
    void remove(const QString& candidateID);
    void clear();

    // Writer thread: the file's bytes with every change handed over so far.
    QByteArray encode();

private:
    std::mutex m_mutex;
    QHash<QString, std::optional<UsageRecord>> m_changes; // absent: removed
    bool m_cleared = false;                               // everything before m_changes is gone
    QHash<QString, UsageRecord> m_records;                // the writer's alone
};
