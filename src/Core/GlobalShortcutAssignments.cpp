/*
 * Collects the usable global shortcuts of commands, websites and applications into one list, and
 * looks in such a list for another holder of a given combination. What counts as usable is left to
 * GlobalShortcutPolicy::parseUsable, so an owner whose text it refuses is left out. Two owners of
 * the same keys both stay in the list, which lets conflict find the other one.
 */
#include "Core/GlobalShortcutAssignments.h"

#include "Core/GlobalShortcutPolicy.h"

namespace GlobalShortcutAssignments {

QList<Assignment> assignments(const QList<WorkflowDefinition>& workflows,
                              const QList<RegisteredWebsite>& websites,
                              const QList<RegisteredApplicationAlias>& applications, bool activeOnly)
{
    QList<Assignment> result;
    for (const WorkflowDefinition& workflow : workflows) {
        // Only commands are filtered: websites and applications are listed whatever `activeOnly`
        // says.
        if (activeOnly && !workflow.isEnabled) {
            continue;
        }
        if (const auto shortcut = GlobalShortcutPolicy::parseUsable(workflow.globalShortcut)) {
            result.append({WorkflowTarget{workflow.id}, workflow.name, *shortcut});
        }
    }
    for (const RegisteredWebsite& website : websites) {
        if (const auto shortcut = GlobalShortcutPolicy::parseUsable(website.globalShortcut)) {
            result.append({WebsiteTarget{website.id}, website.name, *shortcut});
        }
    }
    for (const RegisteredApplicationAlias& application : applications) {
        if (const auto shortcut = GlobalShortcutPolicy::parseUsable(application.globalShortcut)) {
            result.append(
                {ApplicationTarget{application.applicationPath}, application.applicationName, *shortcut});
        }
    }
    return result;
}

std::optional<Assignment> conflict(const QList<Assignment>& assignments, const QString& canonical,
                                   const Target& self)
{
    for (const Assignment& assignment : assignments) {
        // Targets compare by kind as well as by identifier, so an owner keeping its own keys is
        // not reported against itself.
        if (assignment.shortcut.canonicalValue() == canonical && !(assignment.target == self)) {
            return assignment;
        }
    }
    return std::nullopt;
}

} // namespace GlobalShortcutAssignments
