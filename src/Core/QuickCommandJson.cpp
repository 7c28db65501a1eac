/*
 * Turns quick command rules into JSON and back, with an encode and a decode function at each
 * level: list, rule and application target. The list functions call the rule functions, which call
 * the target functions for a rule that has a target. The two directions share key names only by
 * spelling, so a key changed in one must be changed in the other, and files already saved still
 * carry the old one. Optional members that are unset are left out rather than written as null.
 */
#include "Core/QuickCommandJson.h"

#include "Core/Identifiers.h"
#include "Core/JsonRawEnum.h"

namespace QuickCommandJson {

QJsonObject encode(const AppPromptTarget& target)
{
    QJsonObject object{
        {QStringLiteral("preset"), toRaw(target.preset)},
        {QStringLiteral("applicationPath"), target.applicationPath},
        {QStringLiteral("submitAfterPaste"), target.submitAfterPaste},
    };
    if (target.destinationURL) {
        object.insert(QStringLiteral("destinationURL"), *target.destinationURL);
    }
    if (target.submissionPolicy) {
        object.insert(QStringLiteral("submissionPolicy"), toRaw(*target.submissionPolicy));
    }
    return object;
}

AppPromptTarget decodeTarget(const QJsonObject& object)
{
    AppPromptTarget target;
    target.preset = JsonRead::rawCase<AppPromptTarget::Preset>(object, QStringLiteral("preset"));
    target.applicationPath = JsonRead::string(object, QStringLiteral("applicationPath"));
    target.destinationURL = JsonRead::optionalString(object, QStringLiteral("destinationURL"));
    target.submissionPolicy = JsonRead::optionalRawCase<AppPromptTarget::SubmissionPolicy>(
        object, QStringLiteral("submissionPolicy"));
    target.submitAfterPaste = JsonRead::boolean(object, QStringLiteral("submitAfterPaste"));
    return target;
}

QJsonObject encode(const QuickCommandRule& rule)
{
    QJsonObject object{
        {QStringLiteral("id"), Identifiers::upperUuid(rule.id)},
        {QStringLiteral("name"), rule.name},
        {QStringLiteral("keyword"), rule.keyword},
        {QStringLiteral("placement"), toRaw(rule.placement)},
        {QStringLiteral("action"), toRaw(rule.action)},
        {QStringLiteral("urlTemplate"), rule.urlTemplate},
        {QStringLiteral("isEnabled"), rule.isEnabled},
        {QStringLiteral("order"), rule.order},
    };
    if (rule.appTarget) {
        object.insert(QStringLiteral("appTarget"), encode(*rule.appTarget));
    }
    // Just the identifier is stored, without a check that the workflow exists;
    // QuickCommandCandidates looks it up when it builds a row.
    if (rule.workflowID) {
        object.insert(QStringLiteral("workflowID"), *rule.workflowID);
    }
    return object;
}

QuickCommandRule decodeRule(const QJsonObject& object)
{
    QuickCommandRule rule;
    rule.id = JsonRead::uuid(object, QStringLiteral("id"));
    rule.name = JsonRead::string(object, QStringLiteral("name"));
    rule.keyword = JsonRead::string(object, QStringLiteral("keyword"));
    rule.placement = JsonRead::rawCase<QuickCommandRule::Placement>(object, QStringLiteral("placement"));
    rule.action = JsonRead::rawCase<QuickCommandRule::ActionKind>(object, QStringLiteral("action"));
    rule.urlTemplate = JsonRead::string(object, QStringLiteral("urlTemplate"));
    // Without this key the rule has no target; a target that is present must decode in full, or
    // the whole rule fails.
    if (const auto target = JsonRead::optionalChildObject(object, QStringLiteral("appTarget"))) {
        rule.appTarget = decodeTarget(*target);
    }
    rule.workflowID = JsonRead::optionalString(object, QStringLiteral("workflowID"));
    rule.isEnabled = JsonRead::boolean(object, QStringLiteral("isEnabled"));
    rule.order = JsonRead::integer(object, QStringLiteral("order"));
    return rule;
}

QJsonArray encode(const QList<QuickCommandRule>& rules)
{
    // The array keeps the list's order, and each rule's own `order` value is written as it is, not
    // renumbered.
    QJsonArray array;
    for (const QuickCommandRule& rule : rules) {
        array.append(encode(rule));
    }
    return array;
}

QList<QuickCommandRule> decodeRules(const QJsonValue& value)
{
    QList<QuickCommandRule> rules;
    // Nothing is caught here, so one bad rule stops the whole list from being read instead of
    // being skipped.
    for (const QJsonValue& element : JsonRead::array(value, QStringLiteral("quick commands"))) {
        rules.append(decodeRule(JsonRead::object(element, QStringLiteral("quick command"))));
    }
    return rules;
}

} // namespace QuickCommandJson
