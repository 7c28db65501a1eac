/*
 * Passes the launcher's search calls straight to the search coordinator and returns its answers
 * unchanged, keeping as its own state only the signal connection that reports late website rows.
 */
#include "Services/Launcher/CoordinatorLauncherSearch.h"

#include "Services/SearchCoordinator.h"

QList<SearchCandidate> CoordinatorLauncherSearch::localCandidates(const QString& query)
{
    return m_coordinator.localCandidates(query);
}

QList<SearchCandidate> CoordinatorLauncherSearch::taggedCandidates(const QString& tag)
{
    return m_coordinator.taggedCandidates(tag);
}

QList<SearchCandidate> CoordinatorLauncherSearch::fileCandidates(const QList<QUrl>& urls,
                                                                 const QString& query)
{
    return m_coordinator.fileCandidates(urls, query);
}

QList<SearchCandidate> CoordinatorLauncherSearch::recentFileCandidates(const QList<QUrl>& urls)
{
    return m_coordinator.recentFileCandidates(urls);
}

QStringList CoordinatorLauncherSearch::tagCatalog()
{
    return m_coordinator.tagCatalog();
}

CoordinatorLauncherSearch::~CoordinatorLauncherSearch()
{
    // The connection's context object is the coordinator, not this adapter, so it would stay alive
    // after the adapter unless it were cut here.
    QObject::disconnect(m_arrived);
}

bool CoordinatorLauncherSearch::rowsPending()
{
    return m_coordinator.websitesPending();
}

void CoordinatorLauncherSearch::setRowsArrived(std::function<void()> arrived)
{
    // Cutting the old connection first keeps at most one callback attached; an empty function
    // therefore only detaches.
    QObject::disconnect(m_arrived);
    if (arrived) {
        m_arrived = QObject::connect(&m_coordinator, &SearchCoordinator::websitesArrived, &m_coordinator,
                                     std::move(arrived));
    }
}
