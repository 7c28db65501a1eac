#pragma once

#include "Models/UsageRecord.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <map>

// The forms of "usage.json" (identifier -> {count, lastUsed, queryCounts}) and of the identifier
// lists ("recommendation-exclusions.json", "pinned-candidates.json"). Decoding throws JsonReadError.
namespace UsageJson {
QJsonObject encode(const QHash<QString, UsageRecord>& records);
// The bytes of the file: what QuorlinJson::encode(encode(records)) gives, written directly rather
// than through JSON objects, as every launch writes the whole file.
QByteArray encodedFile(const QHash<QString, UsageRecord>& records);
// The same file made of its members, each as encodedMember() wrote it, keyed and ordered by
// identifier: a writer that keeps them re-encodes only the records that changed.
using EncodedMembers = std::map<QString, QByteArray>;
QByteArray encodedMember(const QString& candidateID, const UsageRecord& record);
QByteArray fileOfMembers(const EncodedMembers& members);
QHash<QString, UsageRecord> decodeRecords(const QJsonValue& value);
QJsonArray encodeIdentifiers(const QStringList& ids);
QStringList decodeIdentifiers(const QJsonValue& value);
} // namespace UsageJson
