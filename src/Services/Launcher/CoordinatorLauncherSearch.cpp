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
