/*
 * Turns clipboard items, snippets and the draft into JSON values and back. Each encode has a
 * decoder that reads the same key names, so a key must be changed on both sides together. List
 * order is kept in both directions. The decoders pass every element through the JsonRead helpers,
 * and an error thrown there ends the whole decoding, so the caller gets no partly filled list.
 */
#include "Core/TextStoreJson.h"

#include "Core/Identifiers.h"
#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"

namespace TextStoreJson {

QJsonArray encode(const QList<ClipboardItem>& items)
{
    QJsonArray array;
    for (const ClipboardItem& item : items) {
        QJsonObject object{
            {QStringLiteral("id"), Identifiers::upperUuid(item.id)},
            {QStringLiteral("text"), item.text},
            {QStringLiteral("capturedAt"), QuorlinJson::dateValue(item.capturedAt)},
        };
        // An item without a source gets no key at all, rather than a null, and decodeClipboard
        // reads this key with optionalString. A source that is set but empty is still written.
        if (item.sourceBundleIdentifier) {
            object.insert(QStringLiteral("sourceBundleIdentifier"), *item.sourceBundleIdentifier);
        }
        array.append(object);
    }
    return array;
}

QList<ClipboardItem> decodeClipboard(const QJsonValue& value)
{
    QList<ClipboardItem> items;
    for (const QJsonValue& element : JsonRead::array(value, QStringLiteral("clipboard"))) {
        const QJsonObject object = JsonRead::object(element, QStringLiteral("clipboard item"));
        // The values fill the item by position, so their order must follow the member order of
        // ClipboardItem. Braces also evaluate from left to right, so the first bad field is the
        // one that throws.
        items.append({
            JsonRead::uuid(object, QStringLiteral("id")),
            JsonRead::string(object, QStringLiteral("text")),
            JsonRead::date(object, QStringLiteral("capturedAt")),
            JsonRead::optionalString(object, QStringLiteral("sourceBundleIdentifier")),
        });
    }
    return items;
}

// A snippet without tags still gets an empty "tags" array, because decodeSnippets requires the
// key.
QJsonArray encode(const QList<Snippet>& snippets)
{
    QJsonArray array;
    for (const Snippet& snippet : snippets) {
        array.append(QJsonObject{
            {QStringLiteral("id"), Identifiers::upperUuid(snippet.id)},
            {QStringLiteral("name"), snippet.name},
            {QStringLiteral("keyword"), snippet.keyword},
            {QStringLiteral("body"), snippet.body},
            {QStringLiteral("tags"), QJsonArray::fromStringList(snippet.tags)},
            {QStringLiteral("createdAt"), QuorlinJson::dateValue(snippet.createdAt)},
            {QStringLiteral("updatedAt"), QuorlinJson::dateValue(snippet.updatedAt)},
        });
    }
    return array;
}

QList<Snippet> decodeSnippets(const QJsonValue& value)
{
    QList<Snippet> snippets;
    for (const QJsonValue& element : JsonRead::array(value, QStringLiteral("snippets"))) {
        const QJsonObject object = JsonRead::object(element, QStringLiteral("snippet"));
        // Filled by position as well: name, keyword and body are all strings, so swapping two of
        // them would compile and silently mix up the fields.
        snippets.append({
            JsonRead::uuid(object, QStringLiteral("id")),
            JsonRead::string(object, QStringLiteral("name")),
            JsonRead::string(object, QStringLiteral("keyword")),
            JsonRead::string(object, QStringLiteral("body")),
            JsonRead::stringList(object, QStringLiteral("tags")),
            JsonRead::date(object, QStringLiteral("createdAt")),
            JsonRead::date(object, QStringLiteral("updatedAt")),
        });
    }
    return snippets;
}

QJsonObject encode(const DraftRecord& record)
{
    return QJsonObject{
        {QStringLiteral("text"), record.text},
        {QStringLiteral("updatedAt"), QuorlinJson::dateValue(record.updatedAt)},
    };
}

// Unlike the two lists, the draft is a single object, and both of its keys must be present.
DraftRecord decodeDraft(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("draft"));
    return {JsonRead::string(object, QStringLiteral("text")),
            JsonRead::date(object, QStringLiteral("updatedAt"))};
}

} // namespace TextStoreJson
