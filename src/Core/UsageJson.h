#pragma once

#include "Models/UsageRecord.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

// The forms of "usage.json" (identifier -> {count, lastUsed, queryCounts}) and of the identifier
// lists ("recommendation-exclusions.json", "pinned-candidates.json"). Decoding throws JsonReadError.
namespace UsageJson {
QJsonObject encode(const QHash<QString, UsageRecord>& records);
// The bytes of the file: what QuorlinJson::encode(encode(records)) gives, built in one pass, as
// every launch writes the whole file.
QByteArray encodedFile(const QHash<QString, UsageRecord>& records);
QHash<QString, UsageRecord> decodeRecords(const QJsonValue& value);
QJsonArray encodeIdentifiers(const QStringList& ids);
QStringList decodeIdentifiers(const QJsonValue& value);
} // namespace UsageJson
