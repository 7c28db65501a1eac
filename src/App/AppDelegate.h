#pragma once

#include "App/AppEnvironment.h"
#include "Core/OwnedThreadPool.h"
#include "Platform/Linux/DataFolderLock.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppComposition;
class AppSettings;
class EditActionsController;
class GlobalShortcutController;
class HotKeyController;
class LauncherModel;
class LauncherPanelController;
class QMenu;
class QtTranslationController;
class QSystemTrayIcon;
class SearchCoordinator;
class SingleInstanceLock;
class StatusMenuController;
class UnreadableDataNotice;
class UpdateDataBackupTask;

// The program's life cycle: it decides at launch whether this process may run, has the composition
// root build the program over the desktop's environment, starts the tray menu, the Edit actions and
// the launcher hot key, runs the start-up task, and performs the tray menu's actions. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // The desktop's environment, made only once this process is the one instance that runs.
    explicit AppDelegate(QObject* parent = nullptr);
    // A given environment (tests): no instance lock is taken.
    explicit AppDelegate(AppEnvironment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The whole start-up. False when another instance runs: it has been asked to come forward, or
    // the user has been told that it runs on the same data folder elsewhere, and this process must
    // end without building anything, with `exitCodeWithoutLaunch()`.
    bool applicationDidFinishLaunching(const QStringList& arguments);
    int exitCodeWithoutLaunch() const { return m_exitCodeWithoutLaunch; }
    // Started where Qt finds no display it can open (a shell over SSH, a forwarded display whose
    // session has ended), before the application object is made: the same decision, told in the
    // errors alone. A start that would run says it cannot reach `display` (empty: none named).
    // The status the process ends with.
    static int exitCodeWithoutDisplay(int& argc, char** argv, const QByteArray& display);

    // Tray menu actions.
    void openLauncher();
    void openSettings();
    void restart();
    void quit();

    AppComposition* composition() const { return m_composition.get(); }
    AppSettings* settings() const;
    LauncherModel* launcherModel() const;
    LauncherPanelController* launcherController() const;
    SearchCoordinator* searchCoordinator() const;
    HotKeyController* hotKeyController() const { return m_hotKeyController.get(); }
    GlobalShortcutController* globalShortcuts() const { return m_globalShortcuts.get(); }
    QMenu* statusMenu() const;
    QMenu* editMenu() const;
    QSystemTrayIcon* statusItem() const;
    // The update backup copying in the background, absent when none was needed this launch.
    UpdateDataBackupTask* updateDataBackup() const { return m_updateBackup.get(); }

signals:
    // The start-up task finished its application scan and refresh.
    void launcherPrepared();

private:
    // How long after the first panel shows, or after start-up when none is asked for, the sites are
    // read.
    static constexpr int kSitesReadAfterPanelMs = 150;
    static constexpr int kSitesReadAfterStartMs = 1000;

    void runStartupTask();
    void letSitesBeReadSoon();
    void prepareUpdateDataBackup();
    void startUpdateDataBackup();
    void updateDataBackupFinished();
    void startGlobalShortcuts();
    void checkForUpdates();
    void installTrace();

    std::function<AppEnvironment()> m_makeEnvironment;
    bool m_singleInstance;
    int m_exitCodeWithoutLaunch = 0;
    QStringList m_launchArguments;

    std::unique_ptr<SingleInstanceLock> m_instanceLock;
    std::unique_ptr<UpdateDataBackupTask> m_updateBackup;
    AppEnvironment m_environment;
    std::unique_ptr<AppComposition> m_composition;
    std::unique_ptr<StatusMenuController> m_statusMenu;
    std::unique_ptr<EditActionsController> m_editActions;
    std::unique_ptr<QtTranslationController> m_qtTranslations;
    std::unique_ptr<HotKeyController> m_hotKeyController;
    std::unique_ptr<GlobalShortcutController> m_globalShortcuts;
    std::unique_ptr<UnreadableDataNotice> m_unreadableNotice;
    // Start-up work off the main thread (the Latin transform); waited for when the delegate goes,
    // before the program's static objects do.
    OwnedThreadPool m_startupWorker{1};
};
