#pragma once

#include "App/AppEnvironment.h"
#include "Models/AppSettings.h"

#include <QObject>

#include <functional>
#include <memory>

class GlobalHotKeys;
class HotKeyManager;
class KeyboardCapture;
class LauncherPanelController;
class QWidget;

// The launcher hot key: grabbed for the chosen key and again whenever the setting changes, the
// alert when it cannot be grabbed, the notice shortly after launch that the desktop uses the same
// keys, and the press itself, which toggles the launcher and holds the keys typed while it appears.
// Main thread only.
class HotKeyController : public QObject {
    Q_OBJECT

public:
    // The macOS-shortcut clash notice waits this long after `start`.
    static constexpr int kClashNoticeDelayMilliseconds = 1500;
    // How long typed keys are held for the launcher while it takes the focus. Past this the keyboard
    // goes back to the desktop even if the panel never got the focus.
    static constexpr int kKeyboardHoldMilliseconds = 1500;

    // `environment` gives the grabs, the keyboard hold, the desktop's bindings and the alerts;
    // `openSettings` is what an alert's settings button does. All must outlive the controller.
    HotKeyController(AppEnvironment& environment, AppSettings& settings, LauncherPanelController& launcher,
                     std::function<void()> openSettings, QObject* parent = nullptr);
    ~HotKeyController() override;

    // Grabs the chosen key, follows the setting from now on, and schedules the clash notice.
    void start();

    void registerHotKey(AppSettings::HotKeyChoice choice);
    void showHotKeyConflict(AppSettings::HotKeyChoice choice);
    void notifySystemShortcutConflictIfNeeded();
    // The launcher hot key was pressed: the panel comes or goes, unless a box that keeps the panel
    // from the keyboard waits for an answer; that box comes forward instead.
    void handleLauncherHotKey();
    // The alert or the program-wide modal box that waits for an answer; none when the panel is free.
    static QWidget* boxInTheWay();
    // Brings that box forward with the keyboard; false when there is none.
    static bool bringBoxForward();

private:
    AppEnvironment& m_environment;
    AppSettings& m_settings;
    LauncherPanelController& m_launcher;
    std::function<void()> m_openSettings;
    std::unique_ptr<HotKeyManager> m_manager;
};
