#pragma once

#include "Models/ClipboardItem.h"
#include "Models/Snippet.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The forms of "clipboard.json", "snippets.json" and "draft.json". Every key is required except
// "sourceBundleIdentifier"; dates are ISO 8601 with a zone. Decoding throws JsonReadError.
namespace TextStoreJson {
QJsonArray encode(const QList<ClipboardItem>& items);
QList<ClipboardItem> decodeClipboard(const QJsonValue& value);
QJsonArray encode(const QList<Snippet>& snippets);
QList<Snippet> decodeSnippets(const QJsonValue& value);

struct DraftRecord {
    QString text;
    QDateTime updatedAt;
};
QJsonObject encode(const DraftRecord& record);
DraftRecord decodeDraft(const QJsonValue& value);
} // namespace TextStoreJson
