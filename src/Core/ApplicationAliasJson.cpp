/*
 * Converts the registered applications to a JSON object and back. Both directions use the same key
 * names, so a key renamed in one must be renamed in the other. Decoding builds its result in a
 * local document, so a reader that throws leaves the caller with no half-filled list.
 */
#include "Core/ApplicationAliasJson.h"

#include "Core/JsonRead.h"

#include <QJsonArray>

namespace ApplicationAliasJson {

QJsonObject encode(const QList<RegisteredApplicationAlias>& applications)
{
    QJsonArray array;
    for (const RegisteredApplicationAlias& entry : applications) {
        QJsonObject object{
            {QStringLiteral("bundleIdentifier"), entry.bundleIdentifier},
            {QStringLiteral("applicationName"), entry.applicationName},
            {QStringLiteral("applicationPath"), entry.applicationPath},
            {QStringLiteral("aliases"), QJsonArray::fromStringList(entry.aliases)},
            {QStringLiteral("tags"), QJsonArray::fromStringList(entry.tags)},
        };
        // An absent shortcut leaves the key out instead of writing a null; decode reads it back
        // with the optional reader.
        if (entry.globalShortcut) {
            object.insert(QStringLiteral("globalShortcut"), *entry.globalShortcut);
        }
        array.append(object);
    }
    return QJsonObject{{QStringLiteral("schemaVersion"), 1}, {QStringLiteral("applications"), array}};
}

ApplicationAliasDocument decode(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("application aliases"));
    ApplicationAliasDocument document;
    // Any number is accepted as the version.
    document.schemaVersion =
        JsonRead::truncatedInteger(JsonRead::number(object, QStringLiteral("schemaVersion")));
    for (const QJsonValue& element : JsonRead::childArray(object, QStringLiteral("applications"))) {
        const QJsonObject entry = JsonRead::object(element, QStringLiteral("application"));
        // The braces fill the entry by position, so this order must follow the struct's field
        // order: two strings swapped here would still compile. An entry without tags gets an empty
        // list, although encode writes the key even when there are none.
        document.applications.append({
            JsonRead::string(entry, QStringLiteral("bundleIdentifier")),
            JsonRead::string(entry, QStringLiteral("applicationName")),
            JsonRead::string(entry, QStringLiteral("applicationPath")),
            JsonRead::stringList(entry, QStringLiteral("aliases")),
            JsonRead::optionalString(entry, QStringLiteral("globalShortcut")),
            JsonRead::optionalStringList(entry, QStringLiteral("tags")).value_or(QStringList()),
        });
    }
    return document;
}

} // namespace ApplicationAliasJson
