#pragma once

#include "Core/Workflow/WorkflowShortcut.h"

#include <QString>
#include <QUuid>

#include <variant>

// A user's system-wide shortcut and what it opens: a command (by identifier), a registered website
// (by its UUID) or a registered application (by its desktop entry's path).
struct GlobalShortcutAssignment {
    struct Workflow {
        QString id;
        bool operator==(const Workflow&) const = default;
    };
    struct Website {
        QUuid id;
        bool operator==(const Website&) const = default;
    };
    struct Application {
        QString path;
        bool operator==(const Application&) const = default;
    };
    using Target = std::variant<Workflow, Website, Application>;

    Target target;
    QString ownerName; // the command, website or application name, for messages
    WorkflowShortcut shortcut;

    bool operator==(const GlobalShortcutAssignment&) const = default;
};
