#pragma once

#include "Core/Workflow/WorkflowShortcut.h"

#include <QString>

#include <optional>

// Which key combinations may be grabbed system-wide: they need a modifier other than Shift, so a
// global shortcut never swallows ordinary typing.
namespace GlobalShortcutPolicy {
// Absent for an absent or blank text, a text that does not parse with bare keys refused, or a
// combination whose only modifier is Shift.
std::optional<WorkflowShortcut> parseUsable(const std::optional<QString>& text);
} // namespace GlobalShortcutPolicy
