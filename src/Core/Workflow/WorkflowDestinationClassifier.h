#pragma once

#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowShortcutProfile.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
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

// The name the user knows an installed application by (its desktop entry's localized Name) for
// the path an "open application" step holds; nothing when no installed application has that path.
// Handed in by the caller, which has the installed applications, so classifying reads no files.
using WorkflowApplicationNameLookup = std::function<std::optional<QString>(const QString& path)>;

// The user's shortcut-library profiles made ready for classifying many commands: each web host is
// lowered and indexed once, so that an address finds the profile that claims it without reading
// every profile (tens of thousands when websites are mirrored into the library).
class WorkflowDestinationProfiles {
public:
    WorkflowDestinationProfiles() = default;
    // Over `count` profiles that `profileAt` makes from a list held elsewhere. Only those that name
    // applications are kept as made; one that claims an address is made again each time it does, so
    // that tens of thousands of mirrored sites are not held a second time as profiles.
    WorkflowDestinationProfiles(qsizetype count, std::function<WorkflowShortcutProfile(qsizetype)> profileAt);

    // The first profile, in the list's order, that claims the application or address of a step.
    std::optional<WorkflowShortcutProfile> claiming(WorkflowStep::Kind kind, const QString& value) const;

private:
    std::function<WorkflowShortcutProfile(qsizetype)> m_profileAt;
    // Each lower-cased web host: the first profile that has it.
    QHash<QString, qsizetype> m_firstWithHost;
    // The profiles that name applications, in order.
    QList<WorkflowShortcutProfile> m_withApplications;
};

namespace WorkflowDestinationClassifier {

// `additionalProfiles` are the user's own shortcut-library profiles. An application that no
// profile claims is named by `applicationName`, else by its file's base name.
WorkflowDestinationSummary classify(const WorkflowDefinition& definition,
                                    const QList<WorkflowShortcutProfile>& additionalProfiles,
                                    const WorkflowApplicationNameLookup& applicationName = {});
std::optional<WorkflowDestinationDescriptor>
destination(const WorkflowStep& step, const QList<WorkflowShortcutProfile>& additionalProfiles,
            const WorkflowApplicationNameLookup& applicationName = {});
// As classify, over profiles made ready once for many commands.
WorkflowDestinationSummary classifyIndexed(const WorkflowDefinition& definition,
                                           const WorkflowDestinationProfiles& additionalProfiles,
                                           const WorkflowApplicationNameLookup& applicationName = {});

} // namespace WorkflowDestinationClassifier
