#pragma once

#include "Services/Launcher/LauncherSearching.h"

class SearchCoordinator;

// The launcher's search over the program's search coordinator, which must outlive it.
class CoordinatorLauncherSearch : public LauncherSearching {
public:
    explicit CoordinatorLauncherSearch(SearchCoordinator& coordinator) : m_coordinator(coordinator) {}

    QList<SearchCandidate> localCandidates(const QString& query) override;
    QList<SearchCandidate> taggedCandidates(const QString& tag) override;
    QStringList tagCatalog() override;
    QList<SearchCandidate> fileCandidates(const QList<QUrl>& urls, const QString& query) override;
    QList<SearchCandidate> recentFileCandidates(const QList<QUrl>& urls) override;

private:
    SearchCoordinator& m_coordinator;
};
