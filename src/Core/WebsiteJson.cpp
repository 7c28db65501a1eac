/*
 * Turns registered websites and icon rules into JSON objects and back. The two list encoders wrap
 * the results of the single-item encoders in an object with a schemaVersion, and the two document
 * decoders take that wrapper apart and hand each element to the matching single-item decoder. No
 * JsonReadError is caught on the way, so one unreadable element ends the reading of the whole
 * document. The keys are spelled out on both sides and have to change in pairs, or saved data no
 * longer reads back.
 */
#include "Core/WebsiteJson.h"

#include "Core/Identifiers.h"
#include "Core/JsonRead.h"

#include <QJsonArray>

namespace WebsiteJson {

QJsonObject encode(const RegisteredWebsite& website)
{
    QJsonObject object{
        {QStringLiteral("id"), Identifiers::upperUuid(website.id)},
        {QStringLiteral("name"), website.name},
        {QStringLiteral("urlString"), website.urlString},
        {QStringLiteral("aliases"), QJsonArray::fromStringList(website.aliases)},
        {QStringLiteral("tags"), QJsonArray::fromStringList(website.tags)},
    };
    // An unset optional leaves its key out instead of writing null; decodeWebsite reads both keys
    // as optional to match.
    if (website.iconFilename) {
        object.insert(QStringLiteral("iconFilename"), *website.iconFilename);
    }
    if (website.globalShortcut) {
        object.insert(QStringLiteral("globalShortcut"), *website.globalShortcut);
    }
    return object;
}

RegisteredWebsite decodeWebsite(const QJsonObject& object)
{
    RegisteredWebsite website;
    website.id = JsonRead::uuid(object, QStringLiteral("id"));
    website.name = JsonRead::string(object, QStringLiteral("name"));
    website.urlString = JsonRead::string(object, QStringLiteral("urlString"));
    website.aliases = JsonRead::stringList(object, QStringLiteral("aliases"));
    website.iconFilename = JsonRead::optionalString(object, QStringLiteral("iconFilename"));
    website.globalShortcut = JsonRead::optionalString(object, QStringLiteral("globalShortcut"));
    // Tags may be absent, which gives an empty list, although encode writes the key even for an
    // empty one.
    website.tags = JsonRead::optionalStringList(object, QStringLiteral("tags")).value_or(QStringList());
    return website;
}

QJsonObject encode(const WebsiteIconRule& rule)
{
    return QJsonObject{
        {QStringLiteral("id"), Identifiers::upperUuid(rule.id)},
        {QStringLiteral("urlContains"), rule.urlContains},
        {QStringLiteral("iconFilename"), rule.iconFilename},
    };
}

WebsiteIconRule decodeRule(const QJsonObject& object)
{
    // Filled by position, so the order must follow the fields of WebsiteIconRule; the last two are
    // both strings, and swapping them would still compile.
    return WebsiteIconRule{
        JsonRead::uuid(object, QStringLiteral("id")),
        JsonRead::string(object, QStringLiteral("urlContains")),
        JsonRead::string(object, QStringLiteral("iconFilename")),
    };
}

QJsonObject encodeWebsites(const QList<RegisteredWebsite>& websites)
{
    QJsonArray array;
    for (const RegisteredWebsite& website : websites) {
        array.append(encode(website));
    }
    // The version written is fixed at 1 and does not depend on the version a document was read
    // with.
    return QJsonObject{{QStringLiteral("schemaVersion"), 1}, {QStringLiteral("websites"), array}};
}

WebsiteDocument decodeWebsites(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("websites document"));
    WebsiteDocument document;
    // Passed on as read and compared with nothing here, so judging the version is left to the
    // caller.
    document.schemaVersion = JsonRead::integer(object, QStringLiteral("schemaVersion"));
    for (const QJsonValue& element : JsonRead::childArray(object, QStringLiteral("websites"))) {
        document.websites.append(decodeWebsite(JsonRead::object(element, QStringLiteral("website"))));
    }
    return document;
}

QJsonObject encodeRules(const QList<WebsiteIconRule>& rules)
{
    QJsonArray array;
    for (const WebsiteIconRule& rule : rules) {
        array.append(encode(rule));
    }
    return QJsonObject{{QStringLiteral("schemaVersion"), 1}, {QStringLiteral("rules"), array}};
}

WebsiteIconRuleDocument decodeRules(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("icon rules document"));
    WebsiteIconRuleDocument document;
    document.schemaVersion = JsonRead::integer(object, QStringLiteral("schemaVersion"));
    for (const QJsonValue& element : JsonRead::childArray(object, QStringLiteral("rules"))) {
        document.rules.append(decodeRule(JsonRead::object(element, QStringLiteral("icon rule"))));
    }
    return document;
}

} // namespace WebsiteJson
