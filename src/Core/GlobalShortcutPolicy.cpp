/*
 * Decides which shortcut texts can serve as global shortcuts and builds the list of their owners.
 * Each owner's text goes through parseUsable, and the canonical form of the result is checked
 * against the combinations already taken, so the order of the three loops settles who keeps a
 * shared one.
 */
#include "Core/GlobalShortcutPolicy.h"

#include <QSet>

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
    // One modifier other than Shift is enough. Shift alone runs through the loop and is refused
    // below, as an empty modifier list would be.
    for (WorkflowShortcut::Modifier modifier : shortcut->modifiers) {
        if (modifier != WorkflowShortcut::Modifier::shift) {
            return shortcut;
        }
    }
    return std::nullopt;
}

QList<GlobalShortcutAssignment> assignments(const QList<WorkflowDefinition>& workflows,
                                            const QList<RegisteredWebsite>& websites,
                                            const QList<RegisteredApplicationAlias>& applications,
                                            bool activeOnly)
{
    QList<GlobalShortcutAssignment> result;
    QSet<QString> taken;
    const auto add = [&](const std::optional<QString>& text, GlobalShortcutAssignment::Target target,
                         const QString& owner) {
        const std::optional<WorkflowShortcut> shortcut = parseUsable(text);
        if (!shortcut) {
            return;
        }
        // The canonical form is the key, so that two spellings of one combination count as the
        // same.
        const QString canonical = shortcut->canonicalValue();
        if (taken.contains(canonical)) {
            return;
        }
        taken.insert(canonical);
        result.append({std::move(target), owner, *shortcut});
    };
    for (const WorkflowDefinition& workflow : workflows) {
        // A command skipped here never enters `taken`. With `activeOnly`, a website sharing the
        // keys of a disabled command therefore gets them; without it, the command keeps them and
        // the website is dropped.
        if (!activeOnly || workflow.isEnabled) {
            add(workflow.globalShortcut, GlobalShortcutAssignment::Workflow{workflow.id}, workflow.name);
        }
    }
    for (const RegisteredWebsite& website : websites) {
        add(website.globalShortcut, GlobalShortcutAssignment::Website{website.id}, website.name);
    }
    for (const RegisteredApplicationAlias& application : applications) {
        add(application.globalShortcut, GlobalShortcutAssignment::Application{application.applicationPath},
            application.applicationName);
    }
    return result;
}

} // namespace GlobalShortcutPolicy
