/*
 * Converts one command between WorkflowDefinition and JSON in both directions. Bytes are parsed
 * and passed to the decode that takes a JSON value, which reads the fields by key and the steps
 * through decodeStep; encode builds the object again and encodedBytes serializes it. The key names
 * are written out separately on each side, so renaming or adding a field means changing decode and
 * encode together.
 */
#include "Core/Workflow/WorkflowDocument.h"

#include "Core/JsonRawEnum.h"
#include "Core/QuorlinJson.h"

#include <QJsonArray>

namespace WorkflowDocument {

namespace {

// The value stays text for every kind, even where it stands for a number, as in a wait step; its
// meaning is checked elsewhere.
WorkflowStep decodeStep(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("steps"));
    return WorkflowStep{JsonRead::rawCase<WorkflowStep::Kind>(object, QStringLiteral("kind")),
                        JsonRead::string(object, QStringLiteral("value"))};
}

} // namespace

WorkflowDefinition decode(const QJsonValue& value)
{
    // A failed read throws out of the function, and the definition is local until it is returned,
    // so a caller never receives a partly filled command.
    const QJsonObject object = JsonRead::object(value, QStringLiteral("command"));
    WorkflowDefinition definition;
    definition.schemaVersion = JsonRead::integer(object, QStringLiteral("schemaVersion"));
    definition.id = JsonRead::string(object, QStringLiteral("id"));
    definition.name = JsonRead::string(object, QStringLiteral("name"));
    definition.description = JsonRead::string(object, QStringLiteral("description"));
    definition.keywords = JsonRead::stringList(object, QStringLiteral("keywords"));
    // A document without this key still loads, with an empty list. The keys read with an optional
    // reader and value_or follow the same pattern.
    definition.triggerPhrases =
        JsonRead::optionalStringList(object, QStringLiteral("triggerPhrases")).value_or(QStringList());
    definition.removablePhrases =
        JsonRead::optionalStringList(object, QStringLiteral("removablePhrases")).value_or(QStringList());
    definition.acceptsAnyInput =
        JsonRead::optionalBoolean(object, QStringLiteral("acceptsAnyInput")).value_or(false);
    // No default is applied here: absent stays distinct from an empty string, and encode relies on
    // that to leave the key out.
    definition.globalShortcut = JsonRead::optionalString(object, QStringLiteral("globalShortcut"));
    definition.isEnabled = JsonRead::boolean(object, QStringLiteral("isEnabled"));
    const QJsonArray steps = JsonRead::childArray(object, QStringLiteral("steps"));
    // Steps are appended in array order, which is the order they are planned in.
    for (const QJsonValue& step : steps) {
        definition.steps.append(decodeStep(step));
    }
    definition.importedFromFile =
        JsonRead::optionalBoolean(object, QStringLiteral("importedFromFile")).value_or(false);
    // A missing key reads as false, so a command counts as confirmed only when its document says
    // so.
    definition.importRunConfirmed =
        JsonRead::optionalBoolean(object, QStringLiteral("importRunConfirmed")).value_or(false);
    definition.importApprovedDigest =
        JsonRead::optionalString(object, QStringLiteral("importApprovedDigest"));
    return definition;
}

WorkflowDefinition decode(const QByteArray& bytes)
{
    return decode(JsonRead::parse(bytes));
}

QJsonObject encode(const WorkflowDefinition& definition)
{
    QJsonArray steps;
    for (const WorkflowStep& step : definition.steps) {
        // toRaw writes the text that rawCase in decodeStep turns back into the kind.
        steps.append(
            QJsonObject{{QStringLiteral("kind"), toRaw(step.kind)}, {QStringLiteral("value"), step.value}});
    }
    // Lists and flags that decode treats as optional are written even when empty or false, so the
    // output does not lean on decode's defaults.
    QJsonObject object{
        {QStringLiteral("schemaVersion"), definition.schemaVersion},
        {QStringLiteral("id"), definition.id},
        {QStringLiteral("name"), definition.name},
        {QStringLiteral("description"), definition.description},
        {QStringLiteral("keywords"), QJsonArray::fromStringList(definition.keywords)},
        {QStringLiteral("triggerPhrases"), QJsonArray::fromStringList(definition.triggerPhrases)},
        {QStringLiteral("removablePhrases"), QJsonArray::fromStringList(definition.removablePhrases)},
        {QStringLiteral("acceptsAnyInput"), definition.acceptsAnyInput},
        {QStringLiteral("isEnabled"), definition.isEnabled},
        {QStringLiteral("steps"), steps},
        {QStringLiteral("importedFromFile"), definition.importedFromFile},
        {QStringLiteral("importRunConfirmed"), definition.importRunConfirmed},
    };
    // The key is inserted only when there is a value, so decoding the result gives an absent
    // shortcut again.
    if (definition.globalShortcut) {
        object.insert(QStringLiteral("globalShortcut"), *definition.globalShortcut);
    }
    if (definition.importApprovedDigest) {
        object.insert(QStringLiteral("importApprovedDigest"), *definition.importApprovedDigest);
    }
    return object;
}

QByteArray encodedBytes(const WorkflowDefinition& definition)
{
    return QuorlinJson::encode(encode(definition));
}

} // namespace WorkflowDocument
