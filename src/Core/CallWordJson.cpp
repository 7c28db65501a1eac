/*
 * Converts the call-word settings to a JSON object and back. Absent top-level keys are tolerated
 * when reading, whereas the fields of each skipped word are read as required ones.
 */
#include "Core/CallWordJson.h"

#include "Core/JsonRawEnum.h"

#include <QJsonArray>

namespace CallWordJson {

QJsonObject encode(const CallWordSettings& settings)
{
    QJsonArray skipped;
    for (const SkippedCallWord& word : settings.skippedDefaults) {
        skipped.append(QJsonObject{
            {QStringLiteral("word"), word.word},
            {QStringLiteral("target"), toRaw(word.target)},
            {QStringLiteral("conflictingOwner"), word.conflictingOwner},
        });
    }
    // The version written is fixed at 1 and does not come from settings.schemaVersion.
    return QJsonObject{
        {QStringLiteral("schemaVersion"), 1},
        {QStringLiteral("reminder"), QJsonArray::fromStringList(settings.reminder)},
        {QStringLiteral("calendar"), QJsonArray::fromStringList(settings.calendar)},
        {QStringLiteral("note"), QJsonArray::fromStringList(settings.note)},
        {QStringLiteral("skippedDefaults"), skipped},
    };
}

CallWordSettings decode(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("call words"));
    CallWordSettings settings;
    // Any number is accepted as the version, whole or not.
    settings.schemaVersion = JsonRead::truncatedInteger(
        JsonRead::optionalNumber(object, QStringLiteral("schemaVersion")).value_or(1));
    // An absent key gives an empty list, replacing whatever a fresh CallWordSettings holds: a file
    // with only "note" yields no reminder or calendar words.
    settings.reminder =
        JsonRead::optionalStringList(object, QStringLiteral("reminder")).value_or(QStringList());
    settings.calendar =
        JsonRead::optionalStringList(object, QStringLiteral("calendar")).value_or(QStringList());
    settings.note = JsonRead::optionalStringList(object, QStringLiteral("note")).value_or(QStringList());
    const QJsonArray skipped =
        JsonRead::optionalChildArray(object, QStringLiteral("skippedDefaults")).value_or(QJsonArray());
    // Entries keep their order in the file, and repeated words are not merged.
    for (const QJsonValue& element : skipped) {
        const QJsonObject entry = JsonRead::object(element, QStringLiteral("skipped word"));
        // The values are matched by position, so they must follow the member order of
        // SkippedCallWord. The target is read back from the raw form that encode writes with
        // toRaw.
        settings.skippedDefaults.append({
            JsonRead::string(entry, QStringLiteral("word")),
            JsonRead::rawCase<CallWordTarget>(entry, QStringLiteral("target")),
            JsonRead::string(entry, QStringLiteral("conflictingOwner")),
        });
    }
    return settings;
}

} // namespace CallWordJson
