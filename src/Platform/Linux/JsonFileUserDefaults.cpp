/*
 * Holds the settings in a hash that is filled from the file once, in the constructor, and answers
 * reads from it without touching the disk. A change goes into the hash first and then through
 * save, which encodes the whole hash again. encodeValue and decodeValue are each other's
 * counterpart: they wrap a value in an object whose only key names its type, and unwrap it,
 * calling themselves for lists and dictionaries. A new type needs a branch in both.
 */
#include "Platform/Linux/JsonFileUserDefaults.h"

#include "Core/QuorlinJson.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// These tags are written into the file: renaming one makes decodeValue reject the values already
// stored under it.
const QString kBool = QStringLiteral("bool");
const QString kInteger = QStringLiteral("integer");
const QString kDouble = QStringLiteral("double");
const QString kString = QStringLiteral("string");
const QString kList = QStringLiteral("list");
const QString kDictionary = QStringLiteral("dictionary");
const QString kDate = QStringLiteral("date");
const QString kData = QStringLiteral("data");

QJsonObject tagged(const QString& tag, const QJsonValue& value)
{
    return QJsonObject{{tag, value}};
}

} // namespace

JsonFileUserDefaults::JsonFileUserDefaults(const QString& path) : m_file(path)
{
    // Read value by value: one damaged value (edited by hand, say) reads as absent, so its setting
    // takes its default while the hot key, the language and the rest keep theirs. The file is
    // still kept aside before it is first written over, so the damaged value is not lost.
    QStringList damaged;
    const auto values = m_file.readJson<QHash<QString, QVariant>>([&damaged](const QJsonValue& root) {
        const QJsonObject document = JsonRead::object(root, QStringLiteral("preferences"));
        const QJsonObject stored = JsonRead::childObject(document, QStringLiteral("values"));
        QHash<QString, QVariant> decoded;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            // Caught for each value, so one failure drops only its own key; an error in the
            // document around the values leaves this function instead.
            try {
                decoded.insert(it.key(), decodeValue(it.value(), it.key()));
            } catch (const JsonReadError& error) {
                damaged.append(QStringLiteral("\"%1\": %2").arg(it.key(), error.message()));
            }
        }
        return decoded;
    });
    if (values) {
        m_values = *values;
    }
    if (!damaged.isEmpty()) {
        m_file.markPartlyUnreadable(damaged.join(QStringLiteral("; ")));
    }
}

// An absent key gives an invalid QVariant, which is also what setObject takes as a request to
// remove the key.
QVariant JsonFileUserDefaults::object(const QString& key) const
{
    return m_values.value(key);
}

void JsonFileUserDefaults::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    // Normalise integer types so a read sees the same type whatever was assigned.
    QVariant stored = value;
    // An int 5 is kept as a long long 5, the type decodeValue gives for it after a restart.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        stored = QVariant(value.toLongLong());
        break;
    case QMetaType::Float:
        stored = QVariant(value.toDouble());
        break;
    // encodeValue has no case for a QStringList and would send it to its default branch, so it
    // becomes a list of variants, each holding a string.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& text : value.toStringList()) {
            list.append(text);
        }
        stored = list;
        break;
    }
    default:
        break;
    }
    // Kept in memory before the write, so the new value holds for this run even when saving fails.
    m_values.insert(key, stored);
    save();
}

void JsonFileUserDefaults::removeObject(const QString& key)
{
    // Removing a key that is not there leaves the file unwritten.
    if (m_values.remove(key) > 0) {
        save();
    }
}

// Elements are tagged one by one, so a list can mix types: true and "a" become { "list" : [ {
// "bool" : true }, { "string" : "a" } ] }.
QJsonValue JsonFileUserDefaults::encodeValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return tagged(kBool, value.toBool());
    case QMetaType::LongLong:
    // setObject normalises only the outermost value, so a plain int can still arrive from inside a
    // list or a map.
    case QMetaType::Int:
        return tagged(kInteger, QJsonValue(value.toLongLong()));
    case QMetaType::Double:
        return tagged(kDouble, value.toDouble());
    case QMetaType::QString:
        return tagged(kString, value.toString());
    case QMetaType::QDateTime:
        return tagged(kDate, QuorlinJson::dateString(value.toDateTime()));
    case QMetaType::QByteArray:
        // JSON text cannot hold arbitrary bytes; base64 is plain ASCII, so Latin-1 loses nothing
        // here or on the way back.
        return tagged(kData, QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList()) {
            array.append(encodeValue(element));
        }
        return tagged(kList, array);
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            object.insert(it.key(), encodeValue(it.value()));
        }
        return tagged(kDictionary, object);
    }
    default:
        // Only the types above are ever assigned; keep something readable rather than nothing.
        return tagged(kString, value.toString());
    }
}

// Throws JsonReadError for a value it cannot take. The error passes up through the nested calls,
// so one bad element makes the whole list or dictionary around it unreadable, not just itself.
QVariant JsonFileUserDefaults::decodeValue(const QJsonValue& taggedValue, const QString& key)
{
    const QJsonObject object = JsonRead::object(taggedValue, key);
    // Checked before begin() is used below, which needs at least one member; with two, the type
    // would be ambiguous.
    if (object.size() != 1) {
        throw JsonReadError(QStringLiteral("\"%1\" has no single type tag").arg(key));
    }
    const QString tag = object.begin().key();
    const QJsonObject& o = object;
    if (tag == kBool) {
        return JsonRead::boolean(o, tag);
    }
    if (tag == kInteger) {
        return QVariant(qlonglong(JsonRead::integer(o, tag)));
    }
    if (tag == kDouble) {
        return JsonRead::number(o, tag);
    }
    if (tag == kString) {
        return JsonRead::string(o, tag);
    }
    if (tag == kDate) {
        return JsonRead::date(o, tag);
    }
    if (tag == kData) {
        const QByteArray encoded = JsonRead::string(o, tag).toLatin1();
        // With this option a stray character is an error; by default Qt skips it and would return
        // altered bytes.
        auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw JsonReadError(QStringLiteral("\"%1\" is not base64 data").arg(key));
        }
        return *decoded;
    }
    if (tag == kList) {
        QVariantList list;
        // Elements have no key of their own, so an error in one names the list's key; dictionary
        // entries below pass their own.
        for (const QJsonValue& element : JsonRead::childArray(o, tag)) {
            list.append(decodeValue(element, key));
        }
        return list;
    }
    if (tag == kDictionary) {
        QVariantMap map;
        const QJsonObject entries = JsonRead::childObject(o, tag);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            map.insert(it.key(), decodeValue(it.value(), it.key()));
        }
        return map;
    }
    throw JsonReadError(QStringLiteral("\"%1\" has the unknown type \"%2\"").arg(key, tag));
}

// Writes what the hash holds and nothing else, so a value that failed to decode is gone from the
// file after the first save.
void JsonFileUserDefaults::save()
{
    QJsonObject values;
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        values.insert(it.key(), encodeValue(it.value()));
    }
    const QJsonObject document{{QStringLiteral("schemaVersion"), 1}, {QStringLiteral("values"), values}};
    QString error;
    // A failed write is only logged; since each save writes every value, the next one that
    // succeeds includes this change too.
    if (!m_file.writeJson(document, &error)) {
        qWarning().noquote() << QStringLiteral("Quorlin: unable to persist preferences: %1").arg(error);
    }
}
