#include "Core/UsageJson.h"

#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"

namespace UsageJson {

namespace {

QJsonObject encodeRecord(const UsageRecord& record)
{
    QJsonObject queryCounts;
    for (auto count = record.queryCounts.cbegin(); count != record.queryCounts.cend(); ++count) {
        queryCounts.insert(count.key(), count.value());
    }
    return QJsonObject{
        {QStringLiteral("count"), record.count},
        {QStringLiteral("lastUsed"), QuorlinJson::dateValue(record.lastUsed)},
        {QStringLiteral("queryCounts"), queryCounts},
    };
}

} // namespace

QJsonObject encode(const QHash<QString, UsageRecord>& records)
{
    QJsonObject document;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        document.insert(it.key(), encodeRecord(it.value()));
    }
    return document;
}

QByteArray encodedFile(const QHash<QString, UsageRecord>& records)
{
    QList<QuorlinJson::Member> members;
    members.reserve(records.size());
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        members.append({it.key(), encodeRecord(it.value())});
    }
    return QuorlinJson::encodeObject(std::move(members));
}

QHash<QString, UsageRecord> decodeRecords(const QJsonValue& value)
{
    const QJsonObject document = JsonRead::object(value, QStringLiteral("usage"));
    QHash<QString, UsageRecord> records;
    for (auto it = document.constBegin(); it != document.constEnd(); ++it) {
        const QJsonObject object = JsonRead::object(it.value(), it.key());
        UsageRecord record;
        record.count = JsonRead::count(object, QStringLiteral("count"));
        record.lastUsed = JsonRead::date(object, QStringLiteral("lastUsed"));
        const QJsonObject counts = JsonRead::childObject(object, QStringLiteral("queryCounts"));
        for (auto count = counts.constBegin(); count != counts.constEnd(); ++count) {
            record.queryCounts.insert(count.key(), JsonRead::count(counts, count.key()));
        }
        records.insert(it.key(), record);
    }
    return records;
}

QJsonArray encodeIdentifiers(const QStringList& ids)
{
    return QJsonArray::fromStringList(ids);
}

QStringList decodeIdentifiers(const QJsonValue& value)
{
    return JsonRead::strings(JsonRead::array(value, QStringLiteral("identifiers")),
                             QStringLiteral("identifier"));
}

} // namespace UsageJson
