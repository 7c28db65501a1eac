/*
 * Keeps a set of ticked identifiers and runs the bulk dock actions on it. The set has no order of
 * its own, so `pin` and `addToDock` first pass it through `ordered`, then store the outcome's
 * status and untick what was placed.
 */
#include "Views/Settings/SiteBulkSelection.h"

#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Views/Dock/DockPinBulkActions.h"

#include <algorithm>

SiteBulkSelection::SiteBulkSelection(UsageStore* usage, DockStore* dock, AppLanguage language)
    : m_usage(usage), m_dock(dock), m_language(language)
{}

void SiteBulkSelection::tickInitially(const QSet<QString>& ids)
{
    if (m_ticked.isEmpty()) {
        m_ticked = ids;
    }
}

void SiteBulkSelection::toggle(const QString& id)
{
    // `remove` returns false when the identifier was not ticked, so its result decides whether to
    // tick.
    if (!m_ticked.remove(id)) {
        m_ticked.insert(id);
    }
    m_status.reset();
}

void SiteBulkSelection::clear()
{
    m_ticked.clear();
    m_status.reset();
}

QStringList SiteBulkSelection::ordered(const QStringList& listIDs) const
{
    QStringList result;
    QSet<QString> listed;
    for (const QString& id : listIDs) {
        listed.insert(id);
        // With b, z, a and C ticked and a list of b, x, b, a, this yields b, a; the repeated b is
        // dropped, and the hidden C and z follow.
        if (m_ticked.contains(id) && !result.contains(id)) {
            result.append(id);
        }
    }
    QStringList hidden;
    for (const QString& id : m_ticked) {
        if (!listed.contains(id)) {
            hidden.append(id);
        }
    }
    // Set iteration order is unspecified, so sorting makes the result repeatable.
    std::sort(hidden.begin(), hidden.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return result + hidden;
}

void SiteBulkSelection::pin(const QStringList& listIDs)
{
    if (!m_usage) {
        return;
    }
    const auto outcome = DockPinBulkActions::pin(ordered(listIDs), *m_usage, m_language);
    m_status = outcome.status;
    // Unticks directly rather than through `toggle`, which would reset the status just stored.
    for (const QString& id : outcome.placedIDs) {
        m_ticked.remove(id);
    }
}

void SiteBulkSelection::addToDock(const QStringList& listIDs)
{
    if (!m_dock) {
        return;
    }
    const auto outcome = DockPinBulkActions::addToDock(ordered(listIDs), *m_dock, m_language);
    m_status = outcome.status;
    for (const QString& id : outcome.placedIDs) {
        m_ticked.remove(id);
    }
}

bool SiteBulkSelection::isInDock(const QString& id) const
{
    return m_dock && m_dock->activeItemIDs().contains(id);
}

bool SiteBulkSelection::isPinned(const QString& id) const
{
    return m_usage && m_usage->pinnedCandidateIDs().contains(id);
}
