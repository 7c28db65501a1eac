#pragma once

#include "Core/GlobalShortcutAssignment.h"
#include "Core/Workflow/WorkflowShortcut.h"
#include "Models/RegisteredApplicationAlias.h"
#include "Models/RegisteredWebsite.h"
#include "Models/WorkflowDefinition.h"

#include <QList>
#include <QString>

#include <optional>

// Which key combinations may be grabbed system-wide: they need a modifier other than Shift, so a
// global shortcut never swallows ordinary typing.
namespace GlobalShortcutPolicy {
// Absent for an absent or blank text, a text that does not parse with bare keys refused, or a
// combination whose only modifier is Shift.
std::optional<WorkflowShortcut> parseUsable(const std::optional<QString>& text);

// One assignment per usable combination: commands first, then websites, then applications, each in
// list order; a later owner of the same keys is dropped. `activeOnly` leaves disabled commands out
// (what is grabbed); without it they still own their keys (what an editor must not hand out twice).
QList<GlobalShortcutAssignment> assignments(const QList<WorkflowDefinition>& workflows,
                                            const QList<RegisteredWebsite>& websites,
                                            const QList<RegisteredApplicationAlias>& applications,
                                            bool activeOnly);
} // namespace GlobalShortcutPolicy
