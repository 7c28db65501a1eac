#pragma once

#include "Core/Clock.h"
#include "Core/UsageItemResolver.h"
#include "Models/UsageItemInfo.h"
#include "Services/UsageItemResolverCache.h"

#include <QList>
#include <QObject>
#include <QTimer>

class DockStore;
class LauncherModel;
class SearchCoordinator;
class UsageActivityStore;
class UsageStore;
class WebsiteStore;
class WorkflowStore;

// The launcher's side of the dock: the row of items under the results (the visible identifiers
// that still resolve), the automatic dock ranked from use, and opening a place by click or by
// Ctrl and a digit. It keeps itself in step with the stores: the dock's lists redraw the row, its
// mode and count rank again at once, and use, commands, activity and websites rank again once
// they have been quiet for 1.5 seconds. Main thread only.
class LauncherDock : public QObject {
    Q_OBJECT

public:
    struct Services {
        DockStore& dock;
        UsageStore& usage;
        WorkflowStore& workflows;
        SearchCoordinator& search;
        UsageActivityStore* usageActivity = nullptr; // absent: the ranking has no recent uses
        WebsiteStore* websites = nullptr;            // absent: websites do not resolve
        Clock clock = systemClock();
    };

    static constexpr int recomputeDelayMs = 1500;

    LauncherDock(Services services, LauncherModel& model, QObject* parent = nullptr);

    const QList<UsageItemInfo>& dockItems() const { return m_dockItems; }
    // Over the scanned applications, the registered websites and the enabled commands; no lookup
    // of applications outside the scan, so an uninstalled one simply leaves the row. Its tables are
    // made once per change of the websites or commands, not at every presentation: the sites may
    // number tens of thousands.
    UsageItemResolver resolver() const;

    void refreshDock();
    void recomputeAutomaticDock(const QDateTime& now);
    // Opens the item at `index` of the row through the launcher, as choosing its row would; a
    // command gets the typed text, everything else is recorded under an empty query. False when
    // there is no such place or the item no longer exists.
    bool openDockItem(int index);

signals:
    void dockItemsChanged();

private:
    void observeDockChanges();

    Services m_services;
    LauncherModel& m_model;
    UsageItemResolverCache m_resolvers;
    QList<UsageItemInfo> m_dockItems;
    QTimer m_recomputeTimer;
};
