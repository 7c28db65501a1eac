#pragma once

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "App/FeatureModule.h"

#include "Services/WebsiteIconFetcher.h"

#include <QList>

#include <memory>
#include <vector>

class AppSettings;
class LauncherDock;
class LauncherModel;
class LauncherPanelController;
class SearchCoordinator;
class SearchPassRunningApplications;
class SettingsWindowController;

// The composition root: from an environment of desktop interfaces it builds, once and in a fixed
// order, the settings, the stores, the search, the launcher model and panel, and then installs the
// program's features. Everything lives as long as the composition; the environment must outlive it.
class AppComposition {
public:
    using Features = std::vector<std::unique_ptr<FeatureModule>>;

    // The program's features, in the order they are installed. A new feature adds one line here.
    static Features features();

    explicit AppComposition(AppEnvironment& environment, Features features = AppComposition::features());
    ~AppComposition();
    AppComposition(const AppComposition&) = delete;
    AppComposition& operator=(const AppComposition&) = delete;

    AppEnvironment& environment() const { return m_environment; }
    AppSettings& settings() const { return *m_settings; }
    AppStores& stores() { return m_stores; }
    SearchCoordinator& searchCoordinator() const { return *m_searchCoordinator; }
    LauncherModel& launcherModel() const { return *m_launcherModel; }
    LauncherDock& launcherDock() const { return *m_launcherDock; }
    LauncherPanelController& launcherPanel() const { return *m_launcherPanel; }
    // What the features added to the tray menu.
    const QList<TrayAction>& trayActions() const { return m_trayActions; }
    // A website icon fetcher over the environment's name service and pinned transport, for the
    // page that fetches site icons. Blocking: its caller runs it on a worker thread. A raised
    // `cancelled` ends each fetch early.
    WebsiteIconFetcher websiteIconFetcher() const;
    static WebsiteIconFetcher websiteIconFetcher(const AppEnvironment& environment,
                                                 std::shared_ptr<const std::atomic_bool> cancelled = {});
    // The settings window (made once, shown by the tray menu and the launcher's settings action).
    SettingsWindowController& settingsWindow() const { return *m_settingsWindow; }
    const SettingsPageRegistry& settingsPages() const { return m_settingsPages; }

private:
    void buildSettings();
    void buildStores();
    void buildSearch();
    void buildLauncher();
    void installFeatures(Features features);
    void buildSettingsWindow();

    AppEnvironment& m_environment;
    std::unique_ptr<AppSettings> m_settings;
    AppStores m_stores;
    std::unique_ptr<SearchCoordinator> m_searchCoordinator;
    std::shared_ptr<SearchPassRunningApplications> m_runningApplications;
    std::unique_ptr<LauncherModel> m_launcherModel;
    std::unique_ptr<LauncherDock> m_launcherDock;
    std::unique_ptr<LauncherPanelController> m_launcherPanel;
    QList<TrayAction> m_trayActions;
    SettingsPageRegistry m_settingsPages;
    std::unique_ptr<SettingsWindowController> m_settingsWindow;
    std::vector<std::unique_ptr<QObject>> m_keptObjects; // the features' windows and controllers
};
