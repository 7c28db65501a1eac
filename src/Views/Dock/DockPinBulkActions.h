#pragma once

#include "Core/DockPolicy.h"
#include "Models/AppLanguage.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QStringList>

#include <optional>

class DockStore;
class UsageStore;

// Pinning many items at once and adding many to the dock, with their one-line result, for the
// pages that select items in bulk (applications, websites, the dashboard) and the dock page.
namespace DockPinBulkActions {

struct Outcome {
    // Absent when there is nothing to say (every identifier was one the dock cannot hold).
    std::optional<SettingsSaveBarStatus> status;
    // Now in place: the newly placed first, then those that already were. Callers drop these
    // from their selection, so that refused items stay selected.
    QStringList placedIDs;
};

Outcome pin(const QStringList& identifiers, UsageStore& usageStore, AppLanguage language);
Outcome addToDock(const QStringList& identifiers, DockStore& dockStore, AppLanguage language);
// Where a merge went: into the dock itself, or into a page's list that reaches the dock on Save.
enum class MergeTarget { dock, unsavedList };

// The sentences of a merge; absent when none applies. `writeError`: the dock could not be saved,
// which is said first and makes the line an error.
std::optional<SettingsSaveBarStatus> dockStatus(const DockPolicy::AddResult& result, int limit,
                                                AppLanguage language,
                                                const std::optional<QString>& writeError = std::nullopt,
                                                MergeTarget target = MergeTarget::dock);

} // namespace DockPinBulkActions
