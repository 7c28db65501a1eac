#include "App/AppDelegate.h"

#include "App/ApplicationLifecycleController.h"
#include "App/HotKeyManager.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "App/StatusMenuLayout.h"
#include "Core/IndexedApplication.h"
#include "Core/QuorlinPaths.h"
#include "Core/SystemShortcutConflictPolicy.h"
#include "Models/BundleInfo.h"
#include "Platform/Linux/DesktopEntry.h"
#include "Platform/Linux/DesktopEntryLauncher.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Platform/Linux/QtTextClipboard.h"
#include "Platform/Linux/SingleInstanceLock.h"
#include "Platform/Linux/SystemShortcutReader.h"
#include "Platform/Linux/X11AccessibilityTrust.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11GlobalHotKeys.h"
#include "Platform/Linux/X11KeyEventPoster.h"
#include "Platform/Linux/X11KeyboardCapture.h"
#include "Platform/Linux/X11RunningApplications.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/ApplicationIndex.h"
#include "Services/CallWordStore.h"
#include "Services/ClipboardStore.h"
#include "Services/CommandCandidateSources.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/Launcher/LauncherSearching.h"
#include "Services/Launcher/LauncherServiceComposition.h"
#include "Services/QuickCommandStore.h"
#include "Services/SearchCoordinator.h"
#include "Services/SnippetStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

namespace {

// The launcher asks the search coordinator for its rows.
class CoordinatorSearch : public LauncherSearching {
public:
    explicit CoordinatorSearch(SearchCoordinator& coordinator) : m_coordinator(coordinator) {}
    QList<SearchCandidate> localCandidates(const QString& query) override
    {
        return m_coordinator.localCandidates(query);
    }
    QList<SearchCandidate> taggedCandidates(const QString& tag) override
    {
        return m_coordinator.taggedCandidates(tag);
    }

private:
    SearchCoordinator& m_coordinator;
};

// How long typed keys are held for the launcher while it takes the focus. Past this the keyboard
// goes back to the desktop even if the panel never got the focus.
constexpr int kKeyboardHoldMilliseconds = 1500;
// The macOS-shortcut clash notice waits this long after launch.
constexpr int kClashNoticeDelayMilliseconds = 1500;

QString dataFolder()
{
    return QuorlinPaths::applicationSupportDirectory();
}

// The launcher panel's window while it is shown.
QWidget* visibleLauncherWindow(const LauncherPanelController* controller)
{
    return controller && controller->isVisible() ? controller->panel() : nullptr;
}

bool traceRequested()
{
    return qEnvironmentVariableIsSet("QUORLIN_LAUNCHER_TRACE");
}

} // namespace

AppDelegate::AppDelegate(QObject* parent) : AppDelegate(Environment{}, parent) {}

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{}

AppDelegate::~AppDelegate()
{
    // The panel and the hot key go before the model and the stores they point at.
    m_statusItem.reset();
    m_hotKeyManager.reset();
    m_launcherController.reset();
    m_launcherModel.reset();
    if (m_defaults) {
        m_defaults->synchronize();
    }
}

AppLanguage AppDelegate::language() const
{
    return m_settings ? m_settings->appLanguage() : AppLanguage(AppLanguage::japanese);
}

QVariantMap AppDelegate::readSymbolicHotKeys() const
{
    return m_environment.symbolicHotKeys ? m_environment.symbolicHotKeys()
                                         : SystemShortcutReader::symbolicHotKeys();
}

bool AppDelegate::applicationDidFinishLaunching(const QStringList& arguments)
{
    // A second copy brings the running one forward and ends before it reads or writes anything.
    if (m_environment.singleInstance) {
        m_instanceLock = std::make_unique<SingleInstanceLock>();
        if (!ApplicationLifecycleController::continueLaunchingAsSingleInstance(BundleInfo::bundleIdentifier(),
                                                                               *m_instanceLock)) {
            m_instanceLock.reset();
            return false;
        }
        connect(m_instanceLock.get(), &SingleInstanceLock::activationRequested, this,
                &AppDelegate::openLauncher);
    }
    m_launchArguments = arguments;

    // Not built yet: the backup of the data folder before a version change.

    if (m_environment.defaults) {
        m_defaults = m_environment.defaults;
    } else {
        m_ownDefaults = std::make_unique<JsonFileUserDefaults>(QuorlinPaths::preferencesFile());
        m_defaults = m_ownDefaults.get();
    }
    const bool existingInstall = AppSettings::isExistingInstall(*m_defaults);
    m_settings = std::make_unique<AppSettings>(*m_defaults);

    // A fresh install does not start on a key the desktop already uses, when another is free. The
    // desktop's table lists only what it really binds, so a shortcut of another system never moves it.
    if (!existingInstall &&
        !SystemShortcutConflictPolicy::conflicts(readSymbolicHotKeys(), m_settings->hotKey()).isEmpty()) {
        if (const auto free = SystemShortcutConflictPolicy::firstFreeHotKey(readSymbolicHotKeys())) {
            m_settings->setHotKey(*free);
        }
    }

    // The stores, each over the data folder.
    m_usageStore = std::make_unique<UsageStore>(dataFolder());
    m_snippetStore = std::make_unique<SnippetStore>(dataFolder());
    m_clipboardStore = std::make_unique<ClipboardStore>(*m_settings, dataFolder());
    m_activityHistoryStore = std::make_unique<ActivityHistoryStore>(*m_settings, dataFolder());
    m_usageActivityStore = std::make_unique<UsageActivityStore>(*m_settings, dataFolder());
    // Not built yet: the dock store.
    m_workflowStore = std::make_unique<WorkflowStore>(dataFolder());
    // The starter commands exist before anything reads the commands.
    m_workflowStore->installInitialCommandsIfNeeded();
    m_quickCommandStore = std::make_unique<QuickCommandStore>(dataFolder());
    // Not built yet: the calendar and reminder service and the notes service.
    m_draftStore = std::make_unique<DraftStore>(dataFolder());
    // Not built yet: the Notion service.
    m_websiteStore =
        std::make_unique<WebsiteStore>(QDir(dataFolder()).filePath(QStringLiteral("websites.json")));
    m_applicationAliasStore = std::make_unique<ApplicationAliasStore>(dataFolder());
    // Not built yet: the accessibility permission monitor (X11 needs no grant; see the trust layer).
    m_callWordStore = std::make_unique<CallWordStore>(
        dataFolder(), m_workflowStore.get(),
        CallWordStore::providerFor(m_workflowStore.get(), m_websiteStore.get(), m_applicationAliasStore.get(),
                                   m_quickCommandStore.get()));

    // The desktop: Qt's X11 connection (none off X11). The keyboard hold is made before the hot
    // keys, so that the hot keys see their own presses first.
    m_x11 = X11Connection::fromApplication();
    m_keyboardCapture = std::make_unique<X11KeyboardCapture>(m_x11);

    // The search and the launcher model. Applications arrive with the start-up task's scan; until
    // then the launcher lists everything else.
    m_searchCoordinator = std::make_unique<SearchCoordinator>(
        *m_settings, *m_usageStore, m_workflowStore.get(), m_quickCommandStore.get(), m_websiteStore.get(),
        m_applicationAliasStore.get(), m_callWordStore.get());
    if (m_environment.applicationScanner) {
        m_searchCoordinator->setApplicationScanner(m_environment.applicationScanner);
    }
    SearchCoordinator* coordinator = m_searchCoordinator.get();
    // Running applications are named after the installed entries of the latest scan.
    auto latestResolver = std::make_shared<DesktopEntryResolver>(ApplicationIndex::resolver({}));
    connect(coordinator, &SearchCoordinator::applicationsRefreshed, this, [latestResolver, coordinator] {
        *latestResolver = ApplicationIndex::resolver(coordinator->applications());
    });
    const DesktopEntryResolver resolver = [latestResolver](const RunningApplication& application) {
        return (*latestResolver)(application);
    };
    const DesktopEntryLaunch launchEntry = [](const QString& path, const QList<QUrl>& urls) {
        if (!urls.isEmpty()) {
            // Entries start without their field codes, so files cannot be handed to a chosen program.
            qWarning().noquote() << QStringLiteral("Quorlin: cannot open files with %1").arg(path);
            return false;
        }
        return DesktopEntryLauncher::launch(path);
    };
    m_runningApplications = std::make_unique<X11RunningApplications>(m_x11, resolver);
    RunningApplications* running = m_runningApplications.get();
    m_searchCoordinator->setSources(CommandCandidateSources::make(
        *m_searchCoordinator, CommandCandidateSources::Wiring{
                                  *m_settings, m_workflowStore.get(), m_quickCommandStore.get(),
                                  m_callWordStore.get(), [running] { return running->runningApplications(); },
                                  BundleInfo::bundleIdentifier(), systemClock()}));

    m_trust = std::make_unique<X11AccessibilityTrust>(m_x11);
    m_clipboard = std::make_unique<QtTextClipboard>();
    m_keys = std::make_unique<X11KeyEventPoster>(m_x11);
    LauncherModel::Services services{*m_settings,
                                     *m_usageStore,
                                     *m_workflowStore,
                                     *m_clipboardStore,
                                     *m_activityHistoryStore,
                                     *m_draftStore,
                                     m_usageActivityStore.get(),
                                     std::make_shared<CoordinatorSearch>(*m_searchCoordinator),
                                     LauncherServiceComposition::personal(*m_defaults, resolver, launchEntry),
                                     m_defaults,
                                     systemClock(),
                                     std::make_shared<WorkflowExecutor>(WorkflowInputEnvironment::live(
                                         m_trust.get(), m_clipboard.get(), m_keys.get())),
                                     desktopEntryIsTerminalEmulator};
    m_launcherModel = std::make_unique<LauncherModel>(std::move(services));

    m_launcherController = std::make_unique<LauncherPanelController>(*m_launcherModel, *m_settings);
    // Not built yet: the settings window.

    if (m_environment.hotKeys) {
        m_hotKeyManager = std::make_unique<HotKeyManager>(*m_environment.hotKeys);
    } else {
        m_ownHotKeys = std::make_unique<X11GlobalHotKeys>(m_x11);
        m_hotKeyManager = std::make_unique<HotKeyManager>(*m_ownHotKeys);
    }
    // Not built yet: the user's global shortcuts of commands, websites and applications.

    connect(m_launcherModel.get(), &LauncherModel::settingsRequested, this, [this] { openSettings(); });

    installStatusItem();
    installEditMenu();
    registerHotKey(m_settings->hotKey());
    QTimer::singleShot(kClashNoticeDelayMilliseconds, this, [this] {
        if (m_settings) {
            notifySystemShortcutConflictIfNeeded(*m_settings);
        }
    });

    connect(m_settings.get(), &AppSettings::hotKeyChanged, this,
            [this] { registerHotKey(m_settings->hotKey()); });
    connect(m_settings.get(), &AppSettings::appLanguageChanged, this, [this] {
        updateStatusMenu(m_settings->appLanguage());
        installEditMenu();
    });

    if (traceRequested()) {
        // One line per keystroke: a query change and the new rows arrive in one go.
        auto* traceTimer = new QTimer(this);
        traceTimer->setSingleShot(true);
        traceTimer->setInterval(0);
        connect(m_launcherModel.get(), &LauncherModel::presentedResultsChanged, traceTimer,
                qOverload<>(&QTimer::start));
        connect(traceTimer, &QTimer::timeout, this, [this] {
            QStringList titles;
            for (const SearchCandidate& candidate : m_launcherModel->presentedResults()) {
                titles.append(candidate.title);
                if (titles.size() == 5) {
                    break;
                }
            }
            qInfo().noquote() << QStringLiteral("Quorlin: launcher rows for \"%1\": %2")
                                     .arg(m_launcherModel->query(), titles.join(QStringLiteral(" | ")));
        });
        connect(m_launcherModel.get(), &LauncherModel::presentedResultsChanged, this, [this] {
            const QString folder = qEnvironmentVariable("QUORLIN_LAUNCHER_PICTURES");
            if (folder.isEmpty() || m_launcherModel->query().isEmpty()) {
                return;
            }
            // After the rows have been laid out and painted.
            QTimer::singleShot(300, this, [this, folder, query = m_launcherModel->query()] {
                QWidget* window = visibleLauncherWindow(m_launcherController.get());
                if (!window || !m_launcherModel || m_launcherModel->query() != query) {
                    return;
                }
                const QString path = QDir(folder).filePath(QStringLiteral("launcher.png"));
                if (window->grab().save(path)) {
                    qInfo().noquote()
                        << QStringLiteral("Quorlin: launcher picture for \"%1\" saved").arg(query);
                }
            });
        });
        connect(m_launcherModel.get(), &LauncherModel::statusMessageChanged, this, [this] {
            qInfo().noquote() << QStringLiteral("Quorlin: launcher status: %1")
                                     .arg(m_launcherModel->statusMessage().value_or(QString()));
        });
    }

    qInfo().noquote() << QStringLiteral("Quorlin: started (interface %1, hot key %2)")
                             .arg(m_settings->appLanguage().rawValue(), toRaw(m_settings->hotKey()));
    runStartupTask();
    return true;
}

void AppDelegate::runStartupTask()
{
    // The application scan runs off the main thread; the rest follows on the main thread when it
    // is done. Only the first scan belongs to start-up.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_searchCoordinator.get(), &SearchCoordinator::applicationsRefreshed, this,
                          [this, connection] {
                              disconnect(*connection);
                              m_launcherModel->refresh();
                              // Not built yet: the automatic dock.
                              qInfo().noquote() << QStringLiteral("Quorlin: %1 applications indexed")
                                                       .arg(m_searchCoordinator->applications().size());
                              if (!m_settings->initialSetupCompleted()) {
                                  qInfo("Quorlin: the settings window and its first-run tutorial are not "
                                        "available yet");
                              }
                              if (m_launchArguments.contains(QStringLiteral("--ui-testing-show-launcher"))) {
                                  openLauncher();
                              }
                              // Not built yet: the update check.
                              if (m_launchArguments.contains(QStringLiteral("--ui-testing-show-settings"))) {
                                  qInfo("Quorlin: the settings window is not available yet");
                              }
                              emit launcherPrepared();
                          });
    m_searchCoordinator->refreshApplications();
}

// --- The tray menu and the Edit actions ---

void AppDelegate::installStatusItem()
{
    if (m_environment.trayIcon && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_statusItem =
            std::make_unique<QSystemTrayIcon>(SymbolIcons::icon(QStringLiteral("mountain.2.fill")));
        m_statusItem->setToolTip(QStringLiteral("Quorlin"));
        // A click opens the menu, as a right click does.
        connect(m_statusItem.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger && m_statusMenu) {
                        m_statusMenu->popup(QCursor::pos());
                    }
                });
    } else {
        qInfo().noquote() << QStringLiteral(
                                 "Quorlin: this desktop shows no tray icons; open the launcher with %1")
                                 .arg(m_settings ? HotKeyChoices::displayName(m_settings->hotKey())
                                                 : QString());
    }
    updateStatusMenu(language());
    if (m_statusItem) {
        m_statusItem->show();
    }
}

void AppDelegate::updateStatusMenu(AppLanguage language)
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("Quorlin"));
    for (const StatusMenuEntry& entry : StatusMenuLayout::entries(language)) {
        if (entry.kind == StatusMenuEntry::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        if (!entry.keyEquivalent.isEmpty()) {
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + entry.keyEquivalent.toUpper()));
        }
        const int kind = int(entry.action);
        connect(action, &QAction::triggered, this, [this, kind] { performStatusMenuAction(kind); });
    }
    if (m_statusItem) {
        m_statusItem->setContextMenu(menu.get());
    }
    m_statusMenu = std::move(menu);
}

void AppDelegate::performStatusMenuAction(int action)
{
    switch (StatusMenuEntry::Action(action)) {
    case StatusMenuEntry::Action::openLauncher:
        openLauncher();
        return;
    case StatusMenuEntry::Action::openSettings:
        openSettings();
        return;
    case StatusMenuEntry::Action::restart:
        restart();
        return;
    case StatusMenuEntry::Action::quit:
        quit();
        return;
    }
}

void AppDelegate::installEditMenu()
{
    // Ctrl+Z, X, C, V and A act on whichever text field has the focus, in any of the program's
    // windows. The actions live in a menu of their own and are offered to each window.
    auto menu = std::make_unique<QMenu>(StatusMenuLayout::editMenuTitle(language()));
    for (const EditMenuEntry& entry : StatusMenuLayout::editEntries(language())) {
        if (entry.action == EditMenuEntry::Action::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + entry.keyEquivalent.toUpper()));
        static const char* const editSlots[] = {"undo", "cut", "copy", "paste", "selectAll"};
        const char* slot = editSlots[int(entry.action)];
        connect(action, &QAction::triggered, this, [slot] {
            if (QWidget* focused = QApplication::focusWidget()) {
                // Line edits, text edits and plain text edits all have these slots.
                QMetaObject::invokeMethod(focused, slot);
            }
        });
    }
    m_editMenu = std::move(menu); // the old actions leave their windows with their menu
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMenu*>(window)) {
            window->addActions(m_editMenu->actions());
        }
    }
}

void AppDelegate::openLauncher()
{
    if (!m_launcherController) {
        return;
    }
    if (!m_launcherController->isVisible()) {
        m_launcherController->show();
    }
    if (QWidget* window = visibleLauncherWindow(m_launcherController.get())) {
        window->raise();
        window->activateWindow();
    }
}

void AppDelegate::openSettings()
{
    if (m_launcherController) {
        m_launcherController->hide();
    }
    qInfo("Quorlin: the settings window is not available yet");
}

void AppDelegate::restart()
{
    const auto error = ApplicationLifecycleController::restart(QCoreApplication::applicationFilePath());
    if (!error) {
        return;
    }
    HotKeyAlertTexts::Alert alert;
    alert.message = language().localized(QStringLiteral("Quorlinを再起動できませんでした"));
    alert.informativeText = error->description();
    alert.buttons = {QStringLiteral("OK")};
    runAlert(alert);
}

void AppDelegate::quit()
{
    ApplicationLifecycleController::terminateClosingSheets();
}

// --- The launcher hot key ---

void AppDelegate::registerHotKey(AppSettings::HotKeyChoice choice)
{
    if (!m_hotKeyManager) {
        showHotKeyConflict(choice);
        return;
    }
    QPointer<AppDelegate> self(this);
    const bool registered = m_hotKeyManager->registerHotKey(choice, [self] {
        if (self) {
            self->handleLauncherHotKey();
        }
    });
    if (!registered) {
        qWarning().noquote()
            << QStringLiteral("Quorlin: the launcher hot key %1 could not be registered").arg(toRaw(choice));
        showHotKeyConflict(choice);
    }
}

void AppDelegate::handleLauncherHotKey()
{
    if (!m_launcherController) {
        return;
    }
    const bool wasVisible = m_launcherController->isVisible();
    // Keys typed while the panel appears belong to it: the keyboard is taken before the panel is
    // even built, and handed back as soon as the panel has the focus, when it hides, or after a
    // short while in any case.
    const bool holding = !wasVisible && m_keyboardCapture && m_keyboardCapture->capture();
    m_launcherController->handleHotKey();
    QWidget* window = wasVisible ? nullptr : visibleLauncherWindow(m_launcherController.get());
    if (!window) {
        if (m_keyboardCapture) {
            m_keyboardCapture->release();
        }
        return;
    }
    window->raise();
    window->activateWindow();
    QWindow* handle = window->windowHandle();
    if (!holding) {
        return;
    }
    // Keys taken while the panel was appearing may still wait in the queue: they go to the panel
    // even when it already has the focus.
    m_keyboardCapture->setTarget(handle);
    if (!handle || QGuiApplication::focusWindow() == handle) {
        m_keyboardCapture->release();
        return;
    }
    auto release = std::make_shared<std::function<void()>>();
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    *release = [this, connections] {
        for (const auto& connection : std::as_const(*connections)) {
            disconnect(connection);
        }
        connections->clear();
        if (m_keyboardCapture) {
            m_keyboardCapture->release();
        }
    };
    connections->append(
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [handle, release](QWindow* focused) {
            if (focused == handle) {
                (*release)();
            }
        }));
    connections->append(connect(handle, &QWindow::visibleChanged, this, [release](bool visible) {
        if (!visible) {
            (*release)();
        }
    }));
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connections->append(connect(timer, &QTimer::timeout, this, [release, timer] {
        (*release)();
        timer->deleteLater();
    }));
    timer->start(kKeyboardHoldMilliseconds);
}

AlertAnswer AppDelegate::runAlert(const HotKeyAlertTexts::Alert& alert) const
{
    if (m_environment.runAlert) {
        return m_environment.runAlert(alert);
    }
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setIconPixmap(QPixmap::fromImage(QuorlinProductIcon::alertImage()));
    box.setWindowTitle(QStringLiteral("Quorlin"));
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i) {
        buttons.append(
            box.addButton(alert.buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    }
    QCheckBox* check = nullptr;
    if (!alert.suppressionTitle.isEmpty()) {
        check = new QCheckBox(alert.suppressionTitle, &box);
        box.setCheckBox(check);
    }
    box.activateWindow();
    box.exec();
    return AlertAnswer{int(buttons.indexOf(box.clickedButton())), check && check->isChecked()};
}

void AppDelegate::showHotKeyConflict(AppSettings::HotKeyChoice choice)
{
    const AlertAnswer answer = runAlert(HotKeyAlertTexts::registrationFailed(choice, language()));
    if (answer.button == 0) {
        openSettings();
    }
}

void AppDelegate::notifySystemShortcutConflictIfNeeded(AppSettings& settings)
{
    const QList<SystemShortcutConflictPolicy::Conflict> conflicts =
        SystemShortcutConflictPolicy::conflicts(readSymbolicHotKeys(), settings.hotKey());
    if (conflicts.isEmpty() || !settings.initialSetupCompleted() ||
        settings.systemShortcutNoticeSuppressed()) {
        return;
    }
    const AppSettings::HotKeyChoice current = settings.hotKey();
    std::optional<AppSettings::HotKeyChoice> suggestion =
        SystemShortcutConflictPolicy::firstFreeHotKey(readSymbolicHotKeys());
    if (suggestion == current) {
        suggestion.reset();
    }
    const AlertAnswer answer = runAlert(
        HotKeyAlertTexts::clashNotice(current, conflicts.first(), suggestion, settings.appLanguage()));
    if (answer.suppressionChecked) {
        settings.setSystemShortcutNoticeSuppressed(true);
    }
    const int settingsButton = suggestion ? 1 : 0;
    if (suggestion && answer.button == 0) {
        settings.setHotKey(*suggestion); // the hot-key subscription registers it
    } else if (answer.button == settingsButton) {
        openKeyboardSettings();
    }
}

void AppDelegate::openKeyboardSettings() const
{
    if (m_environment.openKeyboardSettings) {
        m_environment.openKeyboardSettings();
        return;
    }
    // The desktop's own keyboard shortcut settings, whichever desktop is installed.
    const QList<std::pair<QString, QStringList>> candidates = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("keyboard")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_keys")}},
        {QStringLiteral("xfce4-keyboard-settings"), {}},
    };
    for (const auto& [program, arguments] : candidates) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, arguments)) {
            return;
        }
    }
    qInfo("Quorlin: no keyboard settings of this desktop were found to open");
}
