/*
 * Declares the adapter through which the launcher searches by way of the program's search
 * coordinator, held by reference and not owned.
 */
#pragma once

#include "Services/Launcher/LauncherSearching.h"

#include <QMetaObject>

class SearchCoordinator;

// The launcher's search over the program's search coordinator, which must outlive it.
class CoordinatorLauncherSearch : public LauncherSearching {
public:
    explicit CoordinatorLauncherSearch(SearchCoordinator& coordinator) : m_coordinator(coordinator) {}
    ~CoordinatorLauncherSearch() override;
    // Not copyable: two copies would hold the same connection, and the first one destroyed would
    // cut it for the other.
    CoordinatorLauncherSearch(const CoordinatorLauncherSearch&) = delete;
    CoordinatorLauncherSearch& operator=(const CoordinatorLauncherSearch&) = delete;

    QList<SearchCandidate> localCandidates(const QString& query) override;
    QList<SearchCandidate> taggedCandidates(const QString& tag) override;
    QStringList tagCatalog() override;
    QList<SearchCandidate> fileCandidates(const QList<QUrl>& urls, const QString& query) override;
    QList<SearchCandidate> recentFileCandidates(const QList<QUrl>& urls) override;
    bool rowsPending() override;
    void setRowsArrived(std::function<void()> arrived) override;

private:
    SearchCoordinator& m_coordinator;
    // Not connected to anything until a callback is set; disconnecting it in that state does
    // nothing.
    QMetaObject::Connection m_arrived;
};
