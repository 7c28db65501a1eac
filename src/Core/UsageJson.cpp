/*
 * Converts usage records and identifier lists to and from JSON. Records can be written in two
 * ways: `encode` builds a JSON object, while `encodedMember` writes one record straight to text
 * and `fileOfMembers` joins such pieces into a whole file. Because the pieces are separate, a
 * caller can keep them and re-encode only the record that changed. `encodedFile` does both steps
 * for a full table, and `decodeRecords` reads the same three members back.
 */
#include "Core/UsageJson.h"

#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <iterator>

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

// Returns the member without a comma or line break around it, since `fileOfMembers` adds those.
// Member names, their order and the indentation are spelled out by hand, so a field added to
// `encodeRecord` must be added here and in `decodeRecords` as well.
QByteArray encodedMember(const QString& candidateID, const UsageRecord& record)
{
    const auto appendNumber = [](QByteArray& out, qint64 value) {
        // The longest `qint64` takes 20 characters with its sign, so 24 always suffice.
        // `std::to_chars` writes no terminating zero, hence the explicit length.
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        out.append(digits, end - digits);
    };
    // The layout QuorlinJson::encode gives a member at the first level of the file.
    QByteArray out;
    out.reserve(160);
    out += "  ";
    QuorlinJson::appendString(out, candidateID);
    out += " : {\n    \"count\" : ";
    appendNumber(out, record.count);
    out += ",\n    \"lastUsed\" : ";
    QuorlinJson::appendString(out, QuorlinJson::dateString(record.lastUsed));
    out += ",\n    \"queryCounts\" : ";
    if (record.queryCounts.isEmpty()) {
        out += "{}";
    } else {
        using Count = QHash<QString, qint64>::const_iterator;
        // Holds iterators rather than copies of the texts. They stay valid because the record is
        // const here, and sorting them gives a stable text where the hash has no order of its own.
        QVarLengthArray<Count, 32> counts;
        for (auto count = record.queryCounts.cbegin(); count != record.queryCounts.cend(); ++count) {
            counts.append(count);
        }
        std::sort(counts.begin(), counts.end(),
                  [](const Count& a, const Count& b) { return a.key() < b.key(); });
        out += '{';
        for (const Count& count : std::as_const(counts)) {
            out += count == counts.first() ? "\n      " : ",\n      ";
            QuorlinJson::appendString(out, count.key());
            out += " : ";
            appendNumber(out, count.value());
        }
        out += "\n    }";
    }
    out += "\n  }";
    return out;
}

QByteArray fileOfMembers(const EncodedMembers& members)
{
    if (members.empty()) {
        return QByteArrayLiteral("{}");
    }
    // An upper bound that avoids regrowth: two members of 100 bytes reserve 208, and the braces,
    // breaks and comma bring the real text to 206.
    qsizetype size = 4;
    for (const auto& [id, member] : members) {
        size += member.size() + 2;
    }
    QByteArray out;
    out.reserve(size);
    out += '{';
    bool first = true;
    // Members come out in the container's own iteration order; nothing is sorted here.
    for (const auto& [id, member] : members) {
        out += first ? "\n" : ",\n";
        first = false;
        out += member;
    }
    out += "\n}";
    return out;
}

QByteArray encodedFile(const QHash<QString, UsageRecord>& records)
{
    EncodedMembers members;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        members.emplace(it.key(), encodedMember(it.key(), it.value()));
    }
    return fileOfMembers(members);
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
            // Read by key through the same reader as the record's own `count`, so both kinds of
            // number are held to the same checks.
            record.queryCounts.insert(count.key(), JsonRead::count(counts, count.key()));
        }
        records.insert(it.key(), record);
    }
    return records;
}

// Order and repeats are kept as they are in the list.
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
