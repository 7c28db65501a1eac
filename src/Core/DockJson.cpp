/*
 * Converts the dock between JSON and a DockDocument. decode starts from the document's defaults
 * and overwrites them as it reads, so whatever it skips keeps its default; encode writes all four
 * keys under schema version 2, the lowest version whose mode and count decode reads.
 */
#include "Core/DockJson.h"

#include "Core/JsonRead.h"

#include <QJsonArray>

namespace DockJson {

Decoded decode(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("dock"));
    const std::optional<qint64> schemaVersion =
        JsonRead::optionalInteger(object, QStringLiteral("schemaVersion"));
    Decoded decoded;
    decoded.document.items =
        JsonRead::optionalStringList(object, QStringLiteral("items")).value_or(QStringList());
    if (!schemaVersion || *schemaVersion < 2) {
        return decoded; // an older dock: always the user's own list of 5
    }
    const std::optional<QString> mode = JsonRead::optionalString(object, QStringLiteral("mode"));
    // A missing mode, or any string other than "automatic", gives a manual dock.
    decoded.document.mode = mode == QLatin1String("automatic") ? DockMode::automatic : DockMode::manual;
    if (JsonRead::has(object, QStringLiteral("automaticCount"))) {
        // Caught here so that a bad count costs only the count: the items and mode already read
        // survive, and the flag tells the caller.
        try {
            decoded.document.automaticCount = JsonRead::integer(object, QStringLiteral("automaticCount"));
        } catch (const JsonReadError&) {
            decoded.countUnreadable = true;
        }
    } else if (object.contains(QStringLiteral("automaticCount"))) {
        decoded.countUnreadable = true; // null
    }
    return decoded;
}

QJsonObject encode(const DockDocument& document)
{
    return QJsonObject{{QStringLiteral("schemaVersion"), 2},
                       {QStringLiteral("items"), QJsonArray::fromStringList(document.items)},
                       {QStringLiteral("mode"), toRaw(document.mode)},
                       {QStringLiteral("automaticCount"), document.automaticCount}};
}

} // namespace DockJson
