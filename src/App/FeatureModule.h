#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/SettingsContext.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AppSettings;
class SearchCoordinator;
struct AppEnvironment;
struct AppStores;

// One entry a feature adds to the tray menu, below the program's own first group.
struct TrayAction {
    std::function<QString(AppLanguage)> title; // asked again whenever the interface language changes
    std::function<void()> trigger;
};

// What a feature may plug itself into while the program starts: the desktop, the settings and the
// stores to read, the search to add its sources to, the tray menu, the settings window's pages, and
// a place for the windows and controllers that live as long as the program.
struct FeatureInstallation {
    AppEnvironment& environment;
    AppSettings& settings;
    AppStores& stores;
    SearchCoordinator& search;
    QList<TrayAction>& trayActions;
    std::vector<std::unique_ptr<QObject>>& keptObjects;
    // The settings window's pages by address; a page builds afresh each time it is shown.
    SettingsPageRegistry& settingsPages;

    void addTrayAction(TrayAction action) { trayActions.append(std::move(action)); }
    // Kept until the program ends, destroyed before the stores.
    void keep(std::unique_ptr<QObject> object) { keptObjects.push_back(std::move(object)); }
};

// A feature of the program (its search sources, tray actions, windows). The composition root holds
// the list of features and installs each once, in order, after the stores and the search exist.
class FeatureModule {
public:
    virtual ~FeatureModule() = default;
    virtual void install(FeatureInstallation& installation) = 0;
};
