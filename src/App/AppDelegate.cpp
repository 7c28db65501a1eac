#include "App/AppDelegate.h"

#include "App/AppComposition.h"
#include "App/ApplicationLifecycleController.h"
#include "App/EditActionsController.h"
#include "App/GlobalShortcutController.h"
#include "App/HotKeyController.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "App/LinuxAppEnvironment.h"
#include "App/QtTranslationController.h"
#include "App/SettingsWindowController.h"
#include "App/SettingsWindowTrace.h"
#include "App/StatusMenuController.h"
#include "App/UnreadableDataNotice.h"
#include "App/UpdateBackupAlert.h"
#include "Core/CandidateIdentifier.h"
#include "Core/LatinTransliteration.h"
#include "Core/ProductConfiguration.h"
#include "Core/QuorlinPaths.h"
#include "Core/UpdateAvailabilityPolicy.h"
#include "Models/AppSettings.h"
#include "Models/BundleInfo.h"
#include "Models/InterfaceText.h"
#include "Platform/AlertPresenter.h"
#include "Platform/DataWriteGate.h"
#include "Platform/DesktopServices.h"
#include "Platform/InstalledApplications.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Platform/Linux/QtAlertPresenter.h"
#include "Platform/Linux/SingleInstanceLock.h"
#include "Platform/TextClipboard.h"
#include "Platform/UserDefaults.h"
#include "Services/Dock/LauncherDock.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Services/UpdateDataBackupService.h"
#include "Services/UpdateDataBackupTask.h"
#include "Services/UpdateNotifier.h"
#include "Services/WebsiteStore.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/ScreenFittedSheet.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// The update check waits for the start-up work to settle.
constexpr int kUpdateCheckDelayMilliseconds = 8000;

bool traceRequested()
{
    return qEnvironmentVariableIsSet("QUORLIN_LAUNCHER_TRACE");
}

// The interface language the preferences hold.
AppLanguage storedLanguage()
{
    // Only read: the settings object would write the preferences of a fresh install.
    return AppSettings::storedAppLanguage(JsonFileUserDefaults(QuorlinPaths::preferencesFile()));
}

// Says why this start does not run (another runs on the data folder, say), on the screen when
// there is one somebody looks at and in the errors always.
void tellRefusedStart(const AlertRequest& alert)
{
    qCritical().noquote() << QStringLiteral("Quorlin: %1. %2").arg(alert.title, alert.detail);
    // Started from a desktop, the user looks at the screen; over a terminal alone, at its errors.
    // A virtual X server started for the program alone (scripts/launch's, without a display) shows
    // nobody anything: an alert there would keep the start from ending, unanswered.
    if (qEnvironmentVariableIsSet("QUORLIN_VIRTUAL_DISPLAY")) {
        return;
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        QtAlertPresenter(ScreenFittedSheet::room, QuorlinProductIcon::alertImage).run(alert);
    }
}

// The single-instance decision: nothing when this process is the one that runs; otherwise the
// status it ends with, once the running one has been asked to come forward or the user has been
// told why this start does not run.
std::optional<int> appDelegateExitWithoutLaunch(SingleInstanceLock& lock)
{
    switch (ApplicationLifecycleController::continueLaunchingAsSingleInstance(BundleInfo::bundleIdentifier(),
                                                                              lock)) {
    case SingleInstanceLaunch::launch:
        return std::nullopt;
    case SingleInstanceLaunch::handedOver:
        qInfo("Quorlin: already running; asked the running instance to come forward");
        return EXIT_SUCCESS;
    case SingleInstanceLaunch::refused:
        tellRefusedStart(ApplicationLifecycleController::alreadyRunningAlert(
            QuorlinPaths::applicationSupportDirectory(), lock.dataFolderHolder(), storedLanguage()));
        return EXIT_FAILURE;
    case SingleInstanceLaunch::refusedLockFileUnusable:
        tellRefusedStart(ApplicationLifecycleController::unusableLockFileAlert(
            lock.dataFolderLockPath(), lock.dataFolderLockUnusable(), storedLanguage()));
        return EXIT_FAILURE;
    }
    return EXIT_FAILURE;
}

} // namespace

int AppDelegate::exitCodeWithoutDisplay(int& argc, char** argv, const QByteArray& display)
{
    // Only what the decision needs: the instance lock's socket wants an event loop, nothing wants a
    // screen. The lock goes before the application object does.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorlin"));
    SingleInstanceLock lock;
    if (const std::optional<int> exitCode = appDelegateExitWithoutLaunch(lock)) {
        return *exitCode;
    }
    // This one would run, and has nowhere to show anything: the word goes to its errors.
    tellRefusedStart(ApplicationLifecycleController::displayUnreachableAlert(QString::fromLocal8Bit(display),
                                                                             storedLanguage()));
    return EXIT_FAILURE;
}

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent), m_makeEnvironment(LinuxAppEnvironment::make), m_singleInstance(true)
{}

AppDelegate::AppDelegate(AppEnvironment environment, QObject* parent)
    : QObject(parent), m_makeEnvironment([environment] { return environment; }), m_singleInstance(false)
{}

AppDelegate::~AppDelegate()
{
    // A quit during the update backup waits for it, so that its outcome is recorded and nothing the
    // closing stores write goes to a file before it has been copied.
    if (m_updateBackup) {
        m_updateBackup->waitForFinished();
    }
    // The controllers go before the launcher and the stores they point at.
    m_globalShortcuts.reset();
    m_hotKeyController.reset();
    m_editActions.reset();
    m_statusMenu.reset();
    m_qtTranslations.reset();
    m_composition.reset();
    if (m_environment.defaults) {
        m_environment.defaults->synchronize();
    }
}

AppSettings* AppDelegate::settings() const
{
    return m_composition ? &m_composition->settings() : nullptr;
}

LauncherModel* AppDelegate::launcherModel() const
{
    return m_composition ? &m_composition->launcherModel() : nullptr;
}

LauncherPanelController* AppDelegate::launcherController() const
{
    return m_composition ? &m_composition->launcherPanel() : nullptr;
}

SearchCoordinator* AppDelegate::searchCoordinator() const
{
    return m_composition ? &m_composition->searchCoordinator() : nullptr;
}

QMenu* AppDelegate::statusMenu() const
{
    return m_statusMenu ? m_statusMenu->menu() : nullptr;
}

QMenu* AppDelegate::editMenu() const
{
    return m_editActions ? m_editActions->menu() : nullptr;
}

QSystemTrayIcon* AppDelegate::statusItem() const
{
    return m_statusMenu ? m_statusMenu->trayIcon() : nullptr;
}

bool AppDelegate::applicationDidFinishLaunching(const QStringList& arguments)
{
    // A second copy brings the running one forward and ends before it reads or writes anything.
    if (m_singleInstance) {
        m_instanceLock = std::make_unique<SingleInstanceLock>();
        if (const std::optional<int> exitCode = appDelegateExitWithoutLaunch(*m_instanceLock)) {
            m_instanceLock.reset();
            m_exitCodeWithoutLaunch = *exitCode;
            return false;
        }
        connect(m_instanceLock.get(), &SingleInstanceLock::activationRequested, this,
                &AppDelegate::openLauncher);
    }
    m_launchArguments = arguments;
    // The names of the websites and applications are read with the Latin transform while the
    // launcher is built; it is made meanwhile on a worker thread.
    LatinTransliteration::prepareInBackground(*m_startupWorker.pool());

    m_environment = m_makeEnvironment();
    prepareUpdateDataBackup();
    // Tens of thousands of sites take a small machine a few hundred milliseconds to decode, beside
    // everything start-up does on the same cores: a long list is read once the program is up and its
    // first panel, when asked for at once, is on screen (or sooner, by whatever needs the list).
    WebsiteStore::setBackgroundReadHeld(true);
    m_composition = std::make_unique<AppComposition>(m_environment);
    WebsiteStore::setBackgroundReadHeld(false);
    letSitesBeReadSoon();
    AppSettings& settings = m_composition->settings();
    m_qtTranslations = std::make_unique<QtTranslationController>(settings);
    // Tests of other things on a fresh home count the first run as done (after the fresh install's
    // own choices above), so that no tutorial opens over them.
    if (arguments.contains(QStringLiteral("--ui-testing-skip-first-run"))) {
        settings.setInitialSetupCompleted(true);
    }
    connect(&m_composition->launcherModel(), &LauncherModel::settingsRequested, this,
            [this] { openSettings(); });

    m_statusMenu = std::make_unique<StatusMenuController>(
        settings,
        StatusMenuController::Actions{[this] { openLauncher(); }, [this] { openSettings(); },
                                      [this] { restart(); }, [this] { quit(); }},
        m_composition->trayActions(), m_environment.trayIcon);
    m_editActions = std::make_unique<EditActionsController>(settings);
    m_hotKeyController = std::make_unique<HotKeyController>(
        m_environment, settings, m_composition->launcherPanel(), [this] { openSettings(); });
    if (m_environment.alerts) {
        m_unreadableNotice = std::make_unique<UnreadableDataNotice>(
            *m_environment.alerts,
            QStringList{m_environment.dataFolder, QFileInfo(QuorlinPaths::preferencesFile()).path()},
            [&settings] { return settings.appLanguage(); });
    }
    m_statusMenu->install();
    m_editActions->install();
    m_hotKeyController->start();
    startGlobalShortcuts();

    if (traceRequested()) {
        installTrace();
        SettingsWindowTrace::install(m_composition->settingsWindow(), settings);
    }

    qInfo().noquote() << QStringLiteral("Quorlin: started (interface %1, hot key %2)")
                             .arg(settings.appLanguage().rawValue(), toRaw(settings.hotKey()));
    runStartupTask();
    return true;
}

void AppDelegate::installTrace()
{
    LauncherModel* model = &m_composition->launcherModel();
    // One line per keystroke: a query change and the new rows arrive in one go.
    auto* traceTimer = new QTimer(this);
    traceTimer->setSingleShot(true);
    traceTimer->setInterval(0);
    connect(model, &LauncherModel::presentedResultsChanged, traceTimer, qOverload<>(&QTimer::start));
    connect(traceTimer, &QTimer::timeout, this, [model] {
        QStringList titles;
        for (const SearchCandidate& candidate : model->presentedResults()) {
            titles.append(candidate.title);
            if (titles.size() == 5) {
                break;
            }
        }
        qInfo().noquote() << QStringLiteral("Quorlin: launcher rows for \"%1\": %2")
                                 .arg(model->query(), titles.join(QStringLiteral(" | ")));
    });
    LauncherDock* dock = &m_composition->launcherDock();
    connect(dock, &LauncherDock::dockItemsChanged, this, [dock] {
        QStringList titles;
        for (const UsageItemInfo& item : dock->dockItems()) {
            titles.append(item.title);
        }
        qInfo().noquote()
            << QStringLiteral("Quorlin: launcher dock: %1").arg(titles.join(QStringLiteral(" | ")));
    });
    connect(model, &LauncherModel::presentedResultsChanged, this, [this, model] {
        const QString folder = qEnvironmentVariable("QUORLIN_LAUNCHER_PICTURES");
        if (folder.isEmpty() || model->query().isEmpty()) {
            return;
        }
        // After the rows have been laid out and painted.
        QTimer::singleShot(300, this, [this, folder, query = model->query()] {
            LauncherPanelController* launcher = launcherController();
            if (!launcher || !launcher->isVisible() || launcherModel()->query() != query) {
                return;
            }
            const QString path = QDir(folder).filePath(QStringLiteral("launcher.png"));
            if (launcher->panel()->grab().save(path)) {
                qInfo().noquote() << QStringLiteral("Quorlin: launcher picture for \"%1\" saved").arg(query);
            }
        });
    });
    const auto traceEditor = [model] {
        const QString failure = model->pendingEditFailure().value_or(QString());
        if (const auto& reminder = model->pendingReminderEdit()) {
            qInfo().noquote() << QStringLiteral("Quorlin: reminder editor: \"%1\" failure: %2")
                                     .arg(reminder->title, failure);
        } else if (const auto& event = model->pendingCalendarEdit()) {
            qInfo().noquote() << QStringLiteral("Quorlin: event editor: \"%1\" %2 - %3 failure: %4")
                                     .arg(event->title, event->startDate.toLocalTime().toString(Qt::ISODate),
                                          event->endDate.toLocalTime().toString(Qt::ISODate), failure);
        }
    };
    connect(model, &LauncherModel::pendingReminderEditChanged, this, traceEditor);
    connect(model, &LauncherModel::pendingCalendarEditChanged, this, traceEditor);
    connect(model, &LauncherModel::statusMessageChanged, this, [model] {
        qInfo().noquote()
            << QStringLiteral("Quorlin: launcher status: %1").arg(model->statusMessage().value_or(QString()));
    });
}

void AppDelegate::runStartupTask()
{
    // The application scan runs off the main thread; the rest follows on the main thread when it
    // is done. Only the first scan belongs to start-up.
    SearchCoordinator* coordinator = &m_composition->searchCoordinator();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(coordinator, &SearchCoordinator::applicationsRefreshed, this, [this, connection] {
        disconnect(*connection);
        m_composition->launcherModel().refresh();
        qInfo().noquote() << QStringLiteral("Quorlin: %1 applications indexed")
                                 .arg(m_composition->searchCoordinator().applications().size());
        // A first run opens the settings window, which shows the tutorial over itself.
        if (!m_composition->settings().initialSetupCompleted()) {
            openSettings();
        }
        if (m_launchArguments.contains(QStringLiteral("--ui-testing-show-launcher"))) {
            openLauncher();
        }
        checkForUpdates();
        if (m_launchArguments.contains(QStringLiteral("--ui-testing-show-settings"))) {
            openSettings();
        }
        emit launcherPrepared();
        // Once start-up has settled: which data files could not be read (and from now on, any
        // found later).
        if (m_unreadableNotice) {
            QTimer::singleShot(0, m_unreadableNotice.get(), &UnreadableDataNotice::start);
        }
    });
    coordinator->refreshApplications();
}

void AppDelegate::prepareUpdateDataBackup()
{
    // Decided before any store opens the data files; the copy itself runs on a thread of its own
    // while the program starts, and every write of a copied file waits for it.
    if (!m_environment.defaults || m_environment.dataFolder.isEmpty()) {
        return;
    }
    m_updateBackup.reset();
    const std::optional<UpdateDataBackupService::Plan> plan = UpdateDataBackupService::plan(
        UpdateDataBackupService::versionIdentity(BundleInfo::dictionary()), m_environment.dataFolder,
        std::nullopt, *m_environment.defaults, m_environment.clock());
    if (!plan) {
        return;
    }
    UpdateDataBackupService::CopyItem copy = UpdateDataBackupService::copyItem;
    // Tests hold the copy back while this file exists, to use the program during a long backup.
    const QString hold = qEnvironmentVariable("QUORLIN_UPDATE_BACKUP_HOLD");
    if (!hold.isEmpty()) {
        copy = [hold](const QString& from, const QString& to, QString* error) {
            while (QFileInfo::exists(hold)) {
                QThread::msleep(20);
            }
            return UpdateDataBackupService::copyItem(from, to, error);
        };
    }
    m_updateBackup = std::make_unique<UpdateDataBackupTask>(*plan, *m_environment.defaults, copy);
    connect(m_updateBackup.get(), &UpdateDataBackupTask::finished, this,
            &AppDelegate::updateDataBackupFinished);
    m_updateBackup->start();
}

void AppDelegate::updateDataBackupFinished()
{
    if (!m_updateBackup || m_updateBackup->outcome().backupFolder || !m_environment.alerts) {
        return;
    }
    // Failed: the copied files' writes are refused until the user decides. Trying again starts a new
    // backup (with a new time in its name); saving without one lets the writes through, and the
    // next launch tries again since the version stays unrecorded.
    const AppLanguage language = settings() ? settings()->appLanguage() : AppLanguage(AppLanguage::japanese);
    // Told from the backup's end signal: the answer comes later, never in a wait of its own here.
    m_environment.alerts->open(updateBackupFailedAlert(language, m_updateBackup->outcome().problem), this,
                               [this](int answer) {
                                   if (answer == 0) {
                                       // A new backup replaces the task whose end may still be on
                                       // the stack: after it.
                                       QTimer::singleShot(0, this, [this] { prepareUpdateDataBackup(); });
                                   } else if (answer == 1) {
                                       qWarning().noquote() << QStringLiteral(
                                           "Quorlin: saving without an update backup, as the user chose");
                                       DataWriteGate::shared().release();
                                   }
                               });
}

void AppDelegate::startGlobalShortcuts()
{
    if (!m_environment.hotKeys) {
        return;
    }
    AppStores& stores = m_composition->stores();
    GlobalShortcutController::Actions actions;
    actions.hideWindows = [this] {
        m_composition->launcherPanel().hide();
        if (m_composition->settingsWindow().isBuilt()) {
            m_composition->settingsWindow().window()->hide();
        }
    };
    // Runs the command as if it had been chosen in the launcher, with the clipboard as its input
    // when one of its steps takes the typed text.
    actions.runCommand = [this](const WorkflowDefinition& command) {
        m_composition->launcherModel().runWorkflowFromGlobalShortcut(command);
    };
    // Opened as the launcher opens its rows, a refusal said in an alert: no panel is shown.
    actions.openURL = [this](const QUrl& url) { m_composition->launcherModel().openFromGlobalShortcut(url); };
    actions.launchApplication = [this](const QString& path) {
        m_composition->launcherModel().openFromGlobalShortcut(QUrl::fromLocalFile(path));
    };
    m_globalShortcuts = std::make_unique<GlobalShortcutController>(
        *m_environment.hotKeys, *stores.workflows, *stores.websites, *stores.applicationAliases,
        std::move(actions));
    m_globalShortcuts->start();
}

void AppDelegate::checkForUpdates()
{
    AppSettings& settings = m_composition->settings();
    const bool uiTesting =
        std::any_of(m_launchArguments.cbegin(), m_launchArguments.cend(),
                    [](const QString& argument) { return argument.startsWith("--ui-testing"); });
    if (!settings.initialSetupCompleted() || uiTesting || !m_environment.alerts || !m_environment.defaults) {
        return;
    }
    QTimer::singleShot(kUpdateCheckDelayMilliseconds, this, [this] {
        auto* notifier = new UpdateNotifier(
            m_composition->settings(),
            ProductConfiguration::configuredURL(ProductConfiguration::latestReleaseInfoKey),
            *m_environment.defaults, UpdateAvailabilityPolicy::buildNumber(BundleInfo::buildNumber()),
            VerifiedUpdateDownloader::live(m_environment.desktop), *m_environment.alerts, this);
        connect(notifier, &UpdateNotifier::checkFinished, notifier, &QObject::deleteLater);
        notifier->checkIfDue(m_environment.clock());
    });
}

void AppDelegate::openLauncher()
{
    LauncherPanelController* launcher = launcherController();
    if (!launcher) {
        return;
    }
    // While an alert waits, the panel could not take the keys: the alert comes forward instead.
    if (HotKeyController::bringBoxForward()) {
        return;
    }
    if (!launcher->isVisible()) {
        launcher->show();
    }
    if (launcher->isVisible()) {
        launcher->panel()->raise();
        launcher->panel()->activateWindow();
    }
}

void AppDelegate::letSitesBeReadSoon()
{
    const QPointer<WebsiteStore> websites = m_composition->stores().websites.get();
    const auto let = [websites] {
        if (websites) {
            websites->letBackgroundReadStart();
        }
    };
    // Once the first panel has had its first frames; a start that shows none waits a moment.
    connect(
        &m_composition->launcherModel(), &LauncherModel::presentationIDChanged, this,
        [let] { QTimer::singleShot(kSitesReadAfterPanelMs, let); }, Qt::SingleShotConnection);
    QTimer::singleShot(kSitesReadAfterStartMs, this, let);
}

void AppDelegate::openSettings()
{
    if (m_composition) {
        // The window hides the launcher itself before it comes forward.
        m_composition->settingsWindow().show();
    } else if (LauncherPanelController* launcher = launcherController()) {
        launcher->hide();
    }
}

void AppDelegate::restart()
{
    const auto error = ApplicationLifecycleController::restart(QCoreApplication::applicationFilePath());
    if (!error || !m_environment.openAlert) {
        return;
    }
    const AppLanguage language = settings() ? settings()->appLanguage() : AppLanguage(AppLanguage::japanese);
    HotKeyAlertTexts::Alert alert;
    alert.message = language.text(UiText::restartFailed);
    alert.informativeText = error->description(language);
    alert.buttons = {language.text(UiText::buttonOK)};
    m_environment.openAlert(alert, this, {});
}

void AppDelegate::quit()
{
    ApplicationLifecycleController::terminateClosingSheets();
}
