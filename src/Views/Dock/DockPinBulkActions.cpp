/*
 * Runs the bulk "pin" and "add to dock" actions and words their results as one status line. pin()
 * and addToDock() pass the identifiers to a store and return that status with the identifiers that
 * were taken or already there. dockStatus() touches no store, so a result merged into a page's own
 * list can be worded by it too.
 */
#include "Views/Dock/DockPinBulkActions.h"

#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Views/Dock/DockText.h"

namespace DockPinBulkActions {

namespace {

std::optional<SettingsSaveBarStatus> joined(const QStringList& sentences, bool isError)
{
    // A result with nothing to report gives no status rather than an empty line.
    if (sentences.isEmpty()) {
        return std::nullopt;
    }
    return SettingsSaveBarStatus{sentences.join(QLatin1Char(' ')), isError};
}

} // namespace

Outcome pin(const QStringList& identifiers, UsageStore& usageStore, AppLanguage language)
{
    const BulkPinResult result = usageStore.pin(identifiers);
    QStringList sentences;
    if (!result.pinned.isEmpty()) {
        sentences << dockText(DockText::pinned, language, {QString::number(result.pinned.size())});
    }
    if (!result.alreadyPinned.isEmpty()) {
        sentences << dockText(DockText::alreadyPinned, language,
                              {QString::number(result.alreadyPinned.size())});
    }
    if (!result.unsupported.isEmpty()) {
        sentences << dockText(DockText::pinUnsupported, language);
    }
    // An error only if nothing was newly pinned and something was unsupported: 2 pinned and 1
    // unsupported is a normal result, 0 pinned and 1 unsupported an error. Unsupported identifiers
    // are left out of the returned list.
    return {joined(sentences, result.pinned.isEmpty() && !result.unsupported.isEmpty()),
            result.pinned + result.alreadyPinned};
}

Outcome addToDock(const QStringList& identifiers, DockStore& dockStore, AppLanguage language)
{
    std::optional<QString> writeError;
    const DockPolicy::AddResult result = dockStore.add(identifiers, &writeError);
    return {dockStatus(result, DockPolicy::capacity, language, writeError),
            result.added + result.alreadyPresent};
}

std::optional<SettingsSaveBarStatus> dockStatus(const DockPolicy::AddResult& result, int limit,
                                                AppLanguage language,
                                                const std::optional<QString>& writeError, MergeTarget target)
{
    QStringList sentences;
    // The write error leads the line, ahead of the counts.
    if (writeError) {
        sentences << dockText(DockText::saveFailed, language, {*writeError});
    }
    if (result.switchedToManual) {
        sentences << dockText(DockText::switchedToManual, language);
    }
    if (!result.added.isEmpty()) {
        // Items merged into a page's list are not in the dock yet; saying so keeps the user from
        // leaving the page believing they are.
        sentences << dockText(target == MergeTarget::dock ? DockText::added : DockText::addedToList, language,
                              {QString::number(result.added.size())});
    }
    if (!result.alreadyPresent.isEmpty()) {
        sentences << dockText(DockText::alreadyThere, language,
                              {QString::number(result.alreadyPresent.size())});
    }
    if (!result.overLimit.isEmpty()) {
        sentences << dockText(DockText::overLimit, language,
                              {QString::number(result.overLimit.size()), QString::number(limit)});
    }
    // A failed write is an error whatever was added. Otherwise 2 added and 1 over the limit is a
    // normal result, 0 added and 3 over an error.
    return joined(sentences,
                  writeError.has_value() || (result.added.isEmpty() && !result.overLimit.isEmpty()));
}

} // namespace DockPinBulkActions
