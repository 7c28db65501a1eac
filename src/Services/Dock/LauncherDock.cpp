/*
 * Turns the dock's identifiers into a row of items that exist now and fills the automatic dock
 * from use. Ranking flows one way: recomputeAutomaticDock() hands its list to the store, the
 * store's signal comes back queued, and refreshDock() resolves the visible identifiers into the
 * row. openDockItem() then works on that row. observeDockChanges() decides which outside changes
 * redraw the row, which rank at once and which wait for the timer.
 */
#include "Services/Dock/LauncherDock.h"

#include "Core/DockAutoRanking.h"
#include "Services/Dock/DockStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

LauncherDock::LauncherDock(Services services, LauncherModel& model, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_model(model),
      m_resolvers({{},
                   [&search = m_services.search](const QString& identifier) {
                       // The lambda holds a reference to the search coordinator, which must
                       // therefore outlive this object. It is taken from m_services, which is
                       // declared before m_resolvers and so is already filled.
                       return search.application(identifier);
                   },
                   m_services.websites,
                   &m_services.workflows,
                   {},
                   {}})
{
    m_recomputeTimer.setSingleShot(true);
    m_recomputeTimer.setInterval(recomputeDelayMs);
    connect(&m_recomputeTimer, &QTimer::timeout, this,
            [this] { recomputeAutomaticDock(m_services.clock()); });
    // Nothing is connected yet, so a list changed by this first ranking would not redraw the row;
    // hence the direct refreshDock() and the connections last.
    recomputeAutomaticDock(m_services.clock());
    refreshDock();
    observeDockChanges();
}

UsageItemResolver LauncherDock::resolver() const
{
    return m_resolvers.resolver();
}

void LauncherDock::refreshDock()
{
    const UsageItemResolver items = resolver();
    QList<UsageItemInfo> row;
    for (const QString& identifier : m_services.dock.visibleItemIDs()) {
        // Unresolved identifiers leave no gap. With a, b and c visible and b gone, the row is a,
        // c, and index 1 opens c.
        if (auto item = items.resolve(identifier)) {
            row.append(std::move(*item));
        }
    }
    if (row != m_dockItems) {
        m_dockItems = std::move(row);
        emit dockItemsChanged();
    }
}

void LauncherDock::recomputeAutomaticDock(const QDateTime& now)
{
    DockStore& dock = m_services.dock;
    // A manual dock skips the ranking, so timer runs in that mode cost nothing; the switch to
    // automatic ranks through modeChanged.
    if (dock.mode() != DockMode::automatic) {
        return;
    }
    const QList<UsageActivityBucket> buckets =
        m_services.usageActivity ? m_services.usageActivity->buckets() : QList<UsageActivityBucket>();
    const UsageStore& usage = m_services.usage;
    const UsageItemResolver items = resolver();
    // After every launch: the usage store's all-time index is read only as far as the dock fills,
    // rather than every record ranked.
    const QStringList kept = DockAutoRanking::firstResolvableRanked(
        buckets,
        [&usage](const QString& identifier) {
            // An identifier without a usage record counts as 0 uses.
            const auto found = usage.records().constFind(identifier);
            return found != usage.records().cend() ? found->count : qint64(0);
        },
        [&usage](const std::function<bool(const QString&)>& visit) { usage.visitByAllTimeCount(visit); }, now,
        dock.effectiveAutomaticCount(),
        [&items](const QString& identifier) { return items.resolve(identifier).has_value(); });
    dock.setAutomaticItems(kept);
}

bool LauncherDock::openDockItem(int index)
{
    if (index < 0 || index >= m_dockItems.size()) {
        return false;
    }
    // The candidate is looked up again at opening, since the item may have vanished after the row
    // was last built.
    const std::optional<SearchCandidate> candidate =
        m_services.search.dockCandidate(m_dockItems.at(index).id, m_model.query());
    if (!candidate) {
        return false;
    }
    m_model.execute(*candidate, candidate->kind == CandidateKind::workflow ? m_model.query() : QString());
    return true;
}

void LauncherDock::observeDockChanges()
{
    DockStore* dock = &m_services.dock;
    // A change reaches the row on a later pass of the event loop, never inside the store's change.
    connect(dock, &DockStore::itemIDsChanged, this, &LauncherDock::refreshDock, Qt::QueuedConnection);
    connect(dock, &DockStore::automaticItemIDsChanged, this, &LauncherDock::refreshDock,
            Qt::QueuedConnection);
    // The row is refreshed here as well because a ranking that gives the same list emits nothing,
    // while a change of mode still changes which list is visible.
    const auto recomputeNow = [this] {
        recomputeAutomaticDock(m_services.clock());
        refreshDock();
    };
    connect(dock, &DockStore::modeChanged, this, recomputeNow, Qt::QueuedConnection);
    connect(dock, &DockStore::automaticCountChanged, this, recomputeNow, Qt::QueuedConnection);

    // Use changes on every launch: ranking reads every bucket of the window, so a burst ranks once.
    const auto later = [this] { m_recomputeTimer.start(); };
    connect(&m_services.usage, &UsageStore::recordsChanged, this, later);
    connect(&m_services.workflows, &WorkflowStore::workflowsChanged, this, later);
    if (m_services.usageActivity) {
        connect(m_services.usageActivity, &UsageActivityStore::bucketsChanged, this, later);
    }
    if (m_services.websites) {
        connect(m_services.websites, &WebsiteStore::websitesChanged, this, later);
        connect(m_services.websites, &WebsiteStore::websitesLoaded, this, later);
    }

    // The row follows what exists now: at every presentation and once the applications are scanned.
    connect(&m_model, &LauncherModel::presentationIDChanged, this, &LauncherDock::refreshDock);
    connect(&m_services.search, &SearchCoordinator::applicationsRefreshed, this, recomputeNow);
}
