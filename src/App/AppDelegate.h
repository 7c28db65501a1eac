#pragma once

#include "App/HotKeyAlertTexts.h"
#include "Core/IndexedApplication.h"
#include "Models/AppLanguage.h"
#include "Models/AppSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class ActivityHistoryStore;
class ApplicationAliasStore;
class CallWordStore;
class ClipboardStore;
class DraftStore;
class GlobalHotKeys;
class HotKeyManager;
class AccessibilityTrust;
class KeyEventPoster;
class KeyboardCapture;
class TextClipboard;
class LauncherModel;
class LauncherPanelController;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QuickCommandStore;
class RunningApplications;
class SearchCoordinator;
class SingleInstanceLock;
class SnippetStore;
class UsageActivityStore;
class UsageStore;
class UserDefaults;
class WebsiteStore;
class WorkflowStore;
class X11Connection;

// What the user answered in one of the delegate's alerts.
struct AlertAnswer {
    int button = -1; // index into the alert's buttons; -1 when closed without one
    bool suppressionChecked = false;
};

// The program's owner of everything that lives as long as the process: it decides at launch whether
// this process may run, reads the settings, builds every store and service in a fixed order, the
// launcher model and panel, the tray icon with its menu, the Edit actions and the launcher hot key,
// keeps them in step with the settings, and performs the tray menu's actions. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // What the delegate takes from the desktop; every empty field means the real thing. Tests
    // replace the parts that would touch the real desktop.
    struct Environment {
        UserDefaults* defaults = nullptr;             // else the preferences file
        GlobalHotKeys* hotKeys = nullptr;             // else X11 key grabs
        std::function<QVariantMap()> symbolicHotKeys; // else the desktop's own Space keys
        std::function<AlertAnswer(const HotKeyAlertTexts::Alert&)> runAlert; // else a modal message box
        std::function<void()> openKeyboardSettings; // else the desktop's keyboard settings
        bool singleInstance = true;
        bool trayIcon = true;
        // Replaces the scan of installed applications (tests).
        std::function<QList<IndexedApplication>()> applicationScanner;
    };

    explicit AppDelegate(QObject* parent = nullptr);
    explicit AppDelegate(Environment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The whole start-up. False when another instance runs: it has been asked to come forward and
    // this process must end without building anything.
    bool applicationDidFinishLaunching(const QStringList& arguments);

    // Tray menu actions.
    void openLauncher();
    void openSettings();
    void restart();
    void quit();

    void installStatusItem();
    void updateStatusMenu(AppLanguage language);
    void installEditMenu();
    void registerHotKey(AppSettings::HotKeyChoice choice);
    void showHotKeyConflict(AppSettings::HotKeyChoice choice);
    void notifySystemShortcutConflictIfNeeded(AppSettings& settings);

    // The launcher hot key was pressed.
    void handleLauncherHotKey();

    AppSettings* settings() const { return m_settings.get(); }
    LauncherModel* launcherModel() const { return m_launcherModel.get(); }
    LauncherPanelController* launcherController() const { return m_launcherController.get(); }
    QMenu* statusMenu() const { return m_statusMenu.get(); }
    QMenu* editMenu() const { return m_editMenu.get(); }
    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    SearchCoordinator* searchCoordinator() const { return m_searchCoordinator.get(); }

signals:
    // The start-up task finished its application scan and refresh.
    void launcherPrepared();

private:
    QVariantMap readSymbolicHotKeys() const;
    AlertAnswer runAlert(const HotKeyAlertTexts::Alert& alert) const;
    void openKeyboardSettings() const;
    void runStartupTask();
    void performStatusMenuAction(int action);
    AppLanguage language() const;

    Environment m_environment;
    QStringList m_launchArguments;

    std::unique_ptr<SingleInstanceLock> m_instanceLock;
    std::unique_ptr<UserDefaults> m_ownDefaults;
    UserDefaults* m_defaults = nullptr;
    std::shared_ptr<X11Connection> m_x11;
    std::unique_ptr<GlobalHotKeys> m_ownHotKeys;
    std::unique_ptr<KeyboardCapture> m_keyboardCapture;
    std::unique_ptr<RunningApplications> m_runningApplications;
    // What the user's commands act through; they outlive the launcher model's executor.
    std::unique_ptr<AccessibilityTrust> m_trust;
    std::unique_ptr<TextClipboard> m_clipboard;
    std::unique_ptr<KeyEventPoster> m_keys;

    // Fields of the delegate, in the order they are filled.
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<UsageStore> m_usageStore;
    std::unique_ptr<SnippetStore> m_snippetStore;
    std::unique_ptr<ClipboardStore> m_clipboardStore;
    std::unique_ptr<ActivityHistoryStore> m_activityHistoryStore;
    std::unique_ptr<UsageActivityStore> m_usageActivityStore;
    std::unique_ptr<WorkflowStore> m_workflowStore;
    std::unique_ptr<QuickCommandStore> m_quickCommandStore;
    std::unique_ptr<DraftStore> m_draftStore;
    std::unique_ptr<WebsiteStore> m_websiteStore;
    std::unique_ptr<ApplicationAliasStore> m_applicationAliasStore;
    std::unique_ptr<CallWordStore> m_callWordStore;
    std::unique_ptr<SearchCoordinator> m_searchCoordinator;
    std::unique_ptr<LauncherModel> m_launcherModel;
    std::unique_ptr<LauncherPanelController> m_launcherController;
    std::unique_ptr<HotKeyManager> m_hotKeyManager;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    std::unique_ptr<QMenu> m_statusMenu;
    std::unique_ptr<QMenu> m_editMenu;
};
