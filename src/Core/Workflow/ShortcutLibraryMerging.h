#pragma once

#include "Models/CustomShortcutProfile.h"
#include "Models/WorkflowShortcutProfile.h"
#include "Models/WorkflowStep.h"

#include <QSet>

#include <optional>

// What the three counts of an import say: services stored as new, rows added in all, and rows left
// out because the service already had them.
struct ShortcutLibraryImportResult {
    int addedServiceCount = 0;
    int addedShortcutCount = 0;
    int duplicateCount = 0;

    bool operator==(const ShortcutLibraryImportResult&) const = default;
};

// The user's library read together with the built-in catalog. Pure: the store hands in its list
// and applies what comes back.
namespace ShortcutLibraryMerging {

// The profile form of a stored service: its rows that have a title and a shortcut that parses.
WorkflowShortcutProfile catalogProfile(const CustomShortcutProfile& profile);

// Two targets are the same when their lower-cased aliases share one, or else their lower-cased
// hosts share one (whole strings; no substring or subdomain rule).
bool sameTarget(const QStringList& aliasesA, const QStringList& hostsA, const QStringList& aliasesB,
                const QStringList& hostsB);

// The first stored service that targets the same thing as the built-in profile.
std::optional<CustomShortcutProfile> additionalProfile(const QList<CustomShortcutProfile>& library,
                                                       const WorkflowShortcutProfile& builtIn);
// The ids of the stored services that are the user's versions of `builtIns`: for each built-in
// profile, what `additionalProfile` gives. One pass over the library, each alias and host looked up
// in a table, so that a library of thousands of mirrored websites costs no more than it holds.
QSet<QString> additionalProfileIds(const QList<CustomShortcutProfile>& library,
                                   const QList<WorkflowShortcutProfile>& builtIns);
// The built-in rows ("catalog." ids) as the user's version changes them.
QList<CustomShortcutEntry> editableShortcuts(const QList<CustomShortcutProfile>& library,
                                             const WorkflowShortcutProfile& builtIn);
// Additions replace the base row with the same key combination in place, or follow the base rows.
// A row whose shortcut does not parse has no combination: it replaces only the row of its own id.
QList<CustomShortcutEntry> merging(const QList<CustomShortcutEntry>& base,
                                   const QList<CustomShortcutEntry>& additions);
std::optional<WorkflowShortcutSuggestion> suggestion(const CustomShortcutEntry& row);
WorkflowShortcutProfile effectiveProfile(const QList<CustomShortcutProfile>& library,
                                         const WorkflowShortcutProfile& builtIn);
// The user's version of a built-in profile holding `rows`, ready to be stored.
CustomShortcutProfile extensionToSave(const QList<CustomShortcutProfile>& library,
                                      const QList<CustomShortcutEntry>& rows,
                                      const WorkflowShortcutProfile& builtIn,
                                      const std::optional<QString>& applicationPath);

// The user's own services that fit a step (every one that fits, in stored order).
QList<WorkflowShortcutProfile> matching(const QList<CustomShortcutProfile>& library, WorkflowStep::Kind kind,
                                        const QString& value);
// The built-in profiles that fit best (as the user's versions make them), then the user's services
// that are not versions of a built-in profile.
QList<WorkflowShortcutProfile> matchingIncludingCatalog(const QList<CustomShortcutProfile>& library,
                                                        WorkflowStep::Kind kind, const QString& value);
QList<WorkflowShortcutProfile> destinationProfiles(const QList<CustomShortcutProfile>& library);

// Merges imported services into the library: a service that targets a stored one adds only the rows
// it lacks (same title ignoring case and same shortcut text ignoring case count as the same row).
QList<CustomShortcutProfile> mergingImport(const QList<CustomShortcutProfile>& library,
                                           const QList<CustomShortcutProfile>& imported,
                                           ShortcutLibraryImportResult& result);

} // namespace ShortcutLibraryMerging
