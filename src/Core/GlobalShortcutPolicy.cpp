#include "Core/GlobalShortcutPolicy.h"

namespace GlobalShortcutPolicy {

std::optional<WorkflowShortcut> parseUsable(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    auto shortcut = WorkflowShortcut::parse(*text, false);
    if (!shortcut) {
        return std::nullopt;
    }
    for (WorkflowShortcut::Modifier modifier : shortcut->modifiers) {
        if (modifier != WorkflowShortcut::Modifier::shift) {
            return shortcut;
        }
    }
    return std::nullopt;
}

} // namespace GlobalShortcutPolicy
