#pragma once

#include "Core/IndexedApplication.h"
#include "Models/CustomShortcutProfile.h"
#include "Models/WorkflowShortcutProfile.h"
#include "Models/WorkflowStep.h"

#include <QList>

#include <optional>

// What a command step hands the library sheet to open it on the step's application or service.
struct ShortcutLibraryContext {
    QString name;
    std::optional<QString> applicationAlias; // the application's file name without its ending
    std::optional<QString> webHost;          // as the address writes it
    std::optional<QString> iconPath;         // the application's location, when it exists

    bool operator==(const ShortcutLibraryContext&) const = default;
};

// One step of a command as the library looks at it.
struct ShortcutLookupStep {
    QString id;
    WorkflowStep::Kind kind = WorkflowStep::Kind::openURL;
    QString value;
};

// Which steps' applications a shortcut step borrows suggestions from, and how the sheet is opened
// on a step.
namespace WorkflowShortcutSuggestionPolicy {

// An opening step alone; for a key step, the opening steps before it, nearest first.
QList<ShortcutLookupStep> lookupOrder(const ShortcutLookupStep& selected,
                                      const QList<ShortcutLookupStep>& steps);
ShortcutLibraryContext editorContext(const ShortcutLookupStep& step,
                                     const std::optional<QString>& profileName);

} // namespace WorkflowShortcutSuggestionPolicy

// Which built-in profiles have their application installed here.
namespace ShortcutLibrarySidebarPolicy {

// Lower-cased, ".app" and ".desktop" removed, "-" read as a space, trimmed.
QString nameKey(const QString& text);
// The first installed application named like the profile or one of its aliases, or whose
// desktop-file id is one of the profile's.
std::optional<IndexedApplication> installedApplication(const WorkflowShortcutProfile& profile,
                                                       const QList<IndexedApplication>& applications);
QList<WorkflowShortcutProfile> visibleProfiles(const QList<WorkflowShortcutProfile>& profiles,
                                               const QList<IndexedApplication>& applications);

} // namespace ShortcutLibrarySidebarPolicy

// Where the library sheet opens: the selection, the service to edit and its target.
struct ShortcutLibraryInitialState {
    enum class Selection { none, builtIn, custom, draft };
    Selection selection = Selection::none;
    QString selectedId; // the profile id for builtIn and custom
    std::optional<CustomShortcutProfile> draft;
    bool targetIsWeb = false;
    QString targetValue;
};

namespace ShortcutLibraryStartPolicy {

// The text the service editor shows as its target: path, address, first alias or first host.
QString targetValue(const CustomShortcutProfile& profile);
// The first built-in profile, in catalog order, with an alias found in the context's application
// alias or holding it (lower-cased; empty aliases skipped). Only that profile is a candidate: the
// caller does not go on to a later one when its application is not installed.
std::optional<WorkflowShortcutProfile> builtInForAlias(const QString& alias);
ShortcutLibraryInitialState initialState(const QList<CustomShortcutProfile>& library,
                                         const std::optional<ShortcutLibraryContext>& context,
                                         const QList<IndexedApplication>& applications);

} // namespace ShortcutLibraryStartPolicy
