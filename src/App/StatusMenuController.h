#pragma once

#include "App/FeatureModule.h"
#include "Models/AppLanguage.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class AppSettings;
class QMenu;
class QSystemTrayIcon;

// The tray icon and its menu: the program's own entries with the features' actions after the first
// group, rebuilt in the new words when the interface language changes. Main thread only.
class StatusMenuController : public QObject {
    Q_OBJECT

public:
    // What the program's own entries do.
    struct Actions {
        std::function<void()> openLauncher;
        std::function<void()> openSettings;
        std::function<void()> restart;
        std::function<void()> quit;
    };

    StatusMenuController(AppSettings& settings, Actions actions, QList<TrayAction> featureActions,
                         bool showTrayIcon, QObject* parent = nullptr);
    ~StatusMenuController() override;

    // Shows the tray icon where the desktop has a tray (else says how to open the launcher) and
    // builds the menu.
    void install();

    QMenu* menu() const { return m_menu.get(); }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon.get(); }

private:
    void rebuild(AppLanguage language);

    AppSettings& m_settings;
    Actions m_actions;
    QList<TrayAction> m_featureActions;
    bool m_showTrayIcon;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    std::unique_ptr<QMenu> m_menu;
};
