#pragma once

#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowShortcutProfile.h"

#include <QList>
#include <QString>

#include <optional>

// Where a step sends the user: an application or a web service.
struct WorkflowDestinationDescriptor {
    QString identity; // "profile:<id>", "app:<lower-cased path>" or "web:<lower-cased host>"
    QString name;
    QString systemSymbol;
    std::optional<QString> applicationPath;
    std::optional<QString> profileID;

    // What the command list's search looks into.
    QString searchText() const;
    bool operator==(const WorkflowDestinationDescriptor&) const = default;
};

// One destination for the whole command, several, or none.
struct WorkflowDestinationSummary {
    enum Kind { single, composite, none };
    Kind kind = none;
    std::optional<WorkflowDestinationDescriptor> descriptor; // for single only

    bool operator==(const WorkflowDestinationSummary&) const = default;
};

namespace WorkflowDestinationClassifier {

// `additionalProfiles` are the user's own shortcut-library profiles.
WorkflowDestinationSummary classify(const WorkflowDefinition& definition,
                                    const QList<WorkflowShortcutProfile>& additionalProfiles);
std::optional<WorkflowDestinationDescriptor>
destination(const WorkflowStep& step, const QList<WorkflowShortcutProfile>& additionalProfiles);

} // namespace WorkflowDestinationClassifier
