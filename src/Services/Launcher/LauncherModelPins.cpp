/*
 * Changes a row's pin or its recommendation in the usage store, then sets a status message and
 * rebuilds the list. Forgetting a recommendation keeps what the store returns as the undo record,
 * which undoLastDismissal hands back to the store. Calls that are refused return before the
 * message and the refresh.
 */
#include "Core/CandidateIdentifier.h"
#include "Core/RecommendationDismissalPolicy.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/UsageStore.h"

#include <algorithm>

// Pinning and removing recommendations: the row buttons and menus of the launcher's list.

bool LauncherModel::isPinnable(const SearchCandidate& candidate)
{
    return CandidateIdentifier::isPinnable(candidate.id);
}

const QStringList& LauncherModel::pinnedCandidateIDs() const
{
    return m_services.usageStore.pinnedCandidateIDs();
}

void LauncherModel::togglePin(const SearchCandidate& candidate)
{
    if (!isPinnable(candidate) || !m_services.usageStore.togglePinned(candidate.id)) {
        return;
    }
    // Read back after the toggle, so the message tells the state the store now holds.
    const bool pinned = m_services.usageStore.pinnedCandidateIDs().contains(candidate.id);
    setStatusMessage(m_services.settings.appLanguage().text(pinned ? UiText::pinned : UiText::unpinned,
                                                            {candidate.title}));
    refresh();
    setSelectedIndex(std::min(m_selectedIndex, std::max<qsizetype>(m_presentedResults.size() - 1, 0)));
}

void LauncherModel::forgetRecommendation(const SearchCandidate& candidate)
{
    if (!RecommendationDismissalPolicy::canDismiss(m_query, candidate.kind)) {
        return;
    }
    // The new record replaces the previous one, so only the latest removal can be undone.
    setUndoableDismissal(m_services.usageStore.forget(candidate.id));
    setStatusMessage(
        m_services.settings.appLanguage().text(UiText::recommendationRemoved, {candidate.title}));
    refresh();
    setSelectedIndex(std::min(m_selectedIndex, std::max<qsizetype>(m_results.size() - 1, 0)));
}

void LauncherModel::undoLastDismissal()
{
    if (!m_undoableDismissal) {
        return;
    }
    const RecommendationDismissal dismissal = *m_undoableDismissal;
    m_services.usageStore.undo(dismissal);
    // With the record cleared, a second call returns early and the same removal is not undone
    // twice.
    setUndoableDismissal(std::nullopt);
    setStatusMessage(std::nullopt);
    refresh();
}
