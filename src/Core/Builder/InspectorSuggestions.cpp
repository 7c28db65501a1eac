/*
 * Works out key shortcut suggestions from a draft, the stored commands and a library lookup passed
 * in as a function. catalogProfiles finds the profiles that fit a step, and editorContext takes
 * such a list to name the library's context. The order in which steps are consulted and the
 * context itself come from WorkflowShortcutSuggestionPolicy; this code converts the draft's steps
 * to the form it takes.
 */
#include "Core/Builder/InspectorSuggestions.h"

#include <QSet>

namespace InspectorSuggestions {

namespace {

// Both the step in question and the full list pass through here, so their ids have the same text
// form.
ShortcutLookupStep lookupStep(const WorkflowBuilderStepDraft& step)
{
    return {step.id.toString(QUuid::WithoutBraces), step.kind, step.value};
}

} // namespace

QStringList quickShortcuts(const std::optional<WorkflowBuilderDraft>& draft,
                           const QList<WorkflowDefinition>& stored)
{
    // The order of collection is the order of priority, because the list is cut at the limit:
    // twelve different texts from the draft leave no room for stored or common ones.
    QStringList candidates;
    if (draft) {
        for (const WorkflowBuilderStepDraft& step : draft->steps) {
            if (step.kind == WorkflowStep::Kind::keyboardShortcut) {
                candidates.append(step.value);
            }
        }
    }
    for (const WorkflowDefinition& workflow : stored) {
        for (const WorkflowStep& step : workflow.steps) {
            if (step.kind == WorkflowStep::Kind::keyboardShortcut) {
                candidates.append(step.value);
            }
        }
    }
    candidates << QStringLiteral("control+g") << QStringLiteral("command+n") << QStringLiteral("command+t")
               << QStringLiteral("return");
    QStringList result;
    QSet<QString> seen;
    for (const QString& text : candidates) {
        // Tested before each addition, so the result never exceeds the limit, and repeated texts
        // use up none of it.
        if (result.size() == quickShortcutLimit) {
            break;
        }
        if (!seen.contains(text)) {
            seen.insert(text);
            result.append(text);
        }
    }
    return result;
}

QList<WorkflowShortcutProfile> catalogProfiles(const QUuid& stepID,
                                               const std::optional<WorkflowBuilderDraft>& draft,
                                               const ProfileMatcher& matching)
{
    // Calling an empty std::function would throw, so a missing matcher is answered like a missing
    // draft.
    if (!draft || !matching) {
        return {};
    }
    const int index = draft->indexOf(stepID);
    if (index < 0) {
        return {};
    }
    // Converted one for one in order, so the index found in the draft also holds for this list.
    QList<ShortcutLookupStep> steps;
    for (const WorkflowBuilderStepDraft& step : draft->steps) {
        steps.append(lookupStep(step));
    }
    for (const ShortcutLookupStep& consulted :
         WorkflowShortcutSuggestionPolicy::lookupOrder(steps[index], steps)) {
        QList<WorkflowShortcutProfile> profiles = matching(consulted.kind, consulted.value);
        // The first step with an answer wins; profiles of several steps are never merged.
        if (!profiles.isEmpty()) {
            return profiles;
        }
    }
    return {};
}

std::optional<ShortcutLibraryContext> editorContext(const QUuid& stepID,
                                                    const std::optional<WorkflowBuilderDraft>& draft,
                                                    const QList<WorkflowShortcutProfile>& profiles)
{
    // An unknown id gives -1, which must not reach the indexing below.
    if (!draft || draft->indexOf(stepID) < 0) {
        return std::nullopt;
    }
    return WorkflowShortcutSuggestionPolicy::editorContext(
        lookupStep(draft->steps[draft->indexOf(stepID)]),
        profiles.isEmpty() ? std::nullopt : std::optional<QString>(profiles.first().name));
}

} // namespace InspectorSuggestions
