#pragma once

#include "Core/Builder/WorkflowBuilderDraft.h"
#include "Core/Workflow/ShortcutLibraryPolicies.h"
#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowShortcutProfile.h"

#include <QList>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

// What the inspector offers beside a step: the quick shortcut buttons and the library profiles
// whose shortcuts fit the step's application or web service. Stateless; recomputed on each redraw.
namespace InspectorSuggestions {

constexpr int quickShortcutLimit = 12;

// The key steps of the draft, then those of the stored commands, then a few common ones; each text
// once (compared exactly as stored), at most twelve.
QStringList quickShortcuts(const std::optional<WorkflowBuilderDraft>& draft,
                           const QList<WorkflowDefinition>& stored);

// The library's answer for a kind and value (built-in catalog first, then the user's profiles).
using ProfileMatcher = std::function<QList<WorkflowShortcutProfile>(WorkflowStep::Kind, const QString&)>;

// The profiles of the first consulted step that has any: an opening step consults itself, a key
// step the opening steps before it, nearest first; other steps and unknown ids get none.
QList<WorkflowShortcutProfile> catalogProfiles(const QUuid& stepID,
                                               const std::optional<WorkflowBuilderDraft>& draft,
                                               const ProfileMatcher& matching);

// The library sheet's context for the step: named after the first fitting profile when there is one.
std::optional<ShortcutLibraryContext> editorContext(const QUuid& stepID,
                                                    const std::optional<WorkflowBuilderDraft>& draft,
                                                    const QList<WorkflowShortcutProfile>& profiles);

} // namespace InspectorSuggestions
