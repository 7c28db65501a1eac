#pragma once

#include "Core/Workflow/WorkflowShortcut.h"
#include "Models/RegisteredApplicationAlias.h"
#include "Models/RegisteredWebsite.h"
#include "Models/WorkflowDefinition.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <variant>

// Who holds which global shortcut: every command, website and application registration with a
// usable one, in that order (commands, then websites, then applications, each in store order).
namespace GlobalShortcutAssignments {

struct WorkflowTarget {
    QString id;
    bool operator==(const WorkflowTarget&) const = default;
};
struct WebsiteTarget {
    QUuid id;
    bool operator==(const WebsiteTarget&) const = default;
};
struct ApplicationTarget {
    QString path;
    bool operator==(const ApplicationTarget&) const = default;
};
using Target = std::variant<WorkflowTarget, WebsiteTarget, ApplicationTarget>;

struct Assignment {
    Target target;
    QString ownerName;
    WorkflowShortcut shortcut;
};

// `activeOnly`: leave out disabled commands (what is grabbed); off, every holder counts (what
// may not be given twice).
QList<Assignment> assignments(const QList<WorkflowDefinition>& workflows,
                              const QList<RegisteredWebsite>& websites,
                              const QList<RegisteredApplicationAlias>& applications, bool activeOnly);

// The first holder of the canonical shortcut `canonical` other than `self`.
std::optional<Assignment> conflict(const QList<Assignment>& assignments, const QString& canonical,
                                   const Target& self);

} // namespace GlobalShortcutAssignments
