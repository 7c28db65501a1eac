#include "Core/UsageJson.h"

#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"

namespace UsageJson {

QJsonObject encode(const QHash<QString, UsageRecord>& records)
{
    QJsonObject document;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        QJsonObject queryCounts;
        for (auto count = it.value().queryCounts.cbegin(); count != it.value().queryCounts.cend(); ++count) {
            queryCounts.insert(count.key(), count.value());
        }
        document.insert(it.key(),
                        QJsonObject{
                            {QStringLiteral("count"), it.value().count},
                            {QStringLiteral("lastUsed"), QuorlinJson::dateValue(it.value().lastUsed)},
                            {QStringLiteral("queryCounts"), queryCounts},
                        });
    }
    return document;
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
