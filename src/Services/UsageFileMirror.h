#pragma once

#include "Core/UsageJson.h"
#include "Models/UsageRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

// The usage records as the writer thread keeps them for "usage.json". The main thread hands over each
// change (one record put or removed, or all gone) in constant time; the writer applies the changes
// that came since its last write and makes the file's bytes. It keeps every record's text as the
// file holds it, so a write re-encodes only the records that changed and otherwise copies bytes: a
// launch reaches the file in milliseconds of encoding however many records there are. The store's
// table is never changed by the writer, and the writer lets go of its start-up share of it once
// that is encoded, so the store's changes are made in place rather than to a copy.
class UsageFileMirror {
public:
    // Shares the start-up table until prepare() or the first encode() has encoded it.
    explicit UsageFileMirror(const QHash<QString, UsageRecord>& records);

    // Main thread.
    void put(const QString& candidateID, const UsageRecord& record);
    void remove(const QString& candidateID);
    void clear();

    // Writer thread: encodes the start-up records, so that the first write after start has only its
    // own changes to encode.
    void prepare();
    // Writer thread: the file's bytes with every change handed over so far.
    QByteArray encode();

private:
    void encodeStartUpRecords();

    std::mutex m_mutex;
    QHash<QString, std::optional<UsageRecord>> m_changes; // absent: removed
    bool m_cleared = false;                               // everything before m_changes is gone

    std::mutex m_writerMutex; // the writer's alone, but prepare() and a flush may meet
    std::optional<QHash<QString, UsageRecord>> m_startUp; // until encoded
    UsageJson::EncodedMembers m_members;
};
