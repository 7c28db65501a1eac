/*
 * Builds the running application from an environment of platform services and tears it down again.
 * The constructor works in one fixed order: settings, stores, search, feature modules, launcher,
 * settings window, because later steps take references or plain pointers to what earlier ones
 * made. The modules are handed shared collections, among them the settings pages that the window
 * receives last. Actions in the window reach the platform through closures that capture these
 * objects, so the destructor has to go from the windows back to the search. A static helper makes
 * website icon fetchers from an environment alone.
 */
#include "App/AppComposition.h"

#include "App/ApplicationLifecycleController.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "App/Modules/CommandBuilderModule.h"
#include "App/Modules/CommandSourcesModule.h"
#include "App/Modules/DashboardModule.h"
#include "App/Modules/DockModule.h"
#include "App/Modules/OnboardingModule.h"
#include "App/Modules/SchedulingModule.h"
#include "App/Modules/SettingsPagesModule.h"
#include "App/Modules/ShortcutLibraryModule.h"
#include "App/Modules/SitesSettingsModule.h"
#include "App/SettingsWindowController.h"
#include "Core/SystemShortcutConflictPolicy.h"
#include "Models/AppSettings.h"
#include "Models/BundleInfo.h"
#include "Platform/AccessibilityTrust.h"
#include "Platform/DesktopServices.h"
#include "Platform/FreedMemory.h"
#include "Platform/HostResolver.h"
#include "Platform/InstalledApplications.h"
#include "Platform/Linux/HugePageHeap.h"
#include "Platform/PanelWindowSystem.h"
#include "Platform/UserDefaults.h"
#include "Services/Dock/LauncherDock.h"
#include "Services/LaunchAtLoginService.h"
#include "Services/Launcher/CoordinatorLauncherSearch.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/Launcher/LauncherServiceComposition.h"
#include "Services/RunningApplicationNaming.h"
#include "Services/SearchCoordinator.h"
#include "Services/SearchPassRunningApplications.h"
#include "Services/WebsiteIconDestinationValidator.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowInputEnvironment.h"
#include "Views/Dock/LauncherDockBar.h"
#include "Views/Dock/UsageItemIconCache.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherView.h"
#include "Views/Permissions/PermissionSetupSheet.h"
#include "Views/Scheduling/ScheduleEditorPresenter.h"
#include "Views/Shared/WindowModalBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

// installFeatures walks this list from front to back, so the order here is the order of
// installation. A module that relies on something another one leaves in the shared collections has
// to stand after it.
AppComposition::Features AppComposition::features()
{
    Features features;
    features.push_back(std::make_unique<CommandSourcesModule>());
    features.push_back(std::make_unique<SettingsPagesModule>());
    features.push_back(std::make_unique<ShortcutLibraryModule>());
    features.push_back(std::make_unique<CommandBuilderModule>());
    features.push_back(std::make_unique<SitesSettingsModule>());
    features.push_back(std::make_unique<DockModule>());
    features.push_back(std::make_unique<DashboardModule>());
    features.push_back(std::make_unique<OnboardingModule>());
    features.push_back(std::make_unique<SchedulingModule>());
    return features;
}

AppComposition::AppComposition(AppEnvironment& environment, Features features) : m_environment(environment)
{
    buildSettings();
    buildStores();
    // Everything built from here lists the running applications through one holder, so that one
    // search lists them once for its quit rows and the launcher's snapshot.
    m_runningApplications =
        std::make_shared<SearchPassRunningApplications>(m_environment.runningApplications);
    // The holder has taken the environment's own lister by now, so it can take that lister's
    // place. Later code that reads the environment, the feature modules included, then gets the
    // holder without knowing.
    m_environment.runningApplications = m_runningApplications;
    buildSearch();
    // The modules run while the launcher and the settings window do not exist yet, and neither is
    // handed to them. They must come before buildSettingsWindow, which passes on the page list
    // they were given.
    installFeatures(std::move(features));
    buildLauncher();
    buildSettingsWindow();
}

AppComposition::~AppComposition()
{
    // Windows and the model go before the stores they point at.
    m_settingsWindow.reset();
    // The schedule editor kept here refers to the launcher model and was given the panel, so it
    // has to go before both.
    m_keptObjects.clear();
    // The panel's view carries a dock bar built on m_launcherDock, so the panel goes first.
    m_launcherPanel.reset();
    m_launcherDock.reset();
    // The model searches through the coordinator, and the dock, gone by now, referred to both.
    m_launcherModel.reset();
    m_searchCoordinator.reset();
    // The help closures of the settings window hold a plain pointer to this monitor; they went
    // with the window above.
    m_stores.permissionMonitor.reset();
}

void AppComposition::buildSettings()
{
    UserDefaults& defaults = *m_environment.defaults;
    // Asked before AppSettings is built on the same defaults, so that nothing it might write there
    // could make a fresh install look like an old one.
    const bool existingInstall = AppSettings::isExistingInstall(defaults);
    m_settings = std::make_unique<AppSettings>(defaults);

    // A fresh install does not start on a key the desktop already uses, when another is free. The
    // desktop's table lists only what it really binds, so a shortcut of another system never moves it.
    if (!existingInstall && m_environment.symbolicHotKeys) {
        const QVariantMap bound = m_environment.symbolicHotKeys();
        if (!SystemShortcutConflictPolicy::conflicts(bound, m_settings->hotKey()).isEmpty()) {
            if (const auto free = SystemShortcutConflictPolicy::firstFreeHotKey(bound)) {
                m_settings->setHotKey(*free);
            }
        }
    }
}

// The order matters: a store that refers to another one is built after it, since a plain pointer
// taken from a still empty unique_ptr would be null. That is why the call words, which draw on
// four other stores, come last.
void AppComposition::buildStores()
{
    const QString folder = m_environment.dataFolder;
    const Clock clock = m_environment.clock;
    AppSettings& settings = *m_settings;
    m_stores.usage = std::make_unique<UsageStore>(folder, clock);
    m_stores.snippets = std::make_unique<SnippetStore>(folder);
    m_stores.clipboard = std::make_unique<ClipboardStore>(settings, folder, clock);
    m_stores.activityHistory = std::make_unique<ActivityHistoryStore>(settings, folder, clock);
    m_stores.usageActivity = std::make_unique<UsageActivityStore>(settings, folder, clock);
    m_stores.dock = std::make_unique<DockStore>(folder, clock);
    m_stores.workflows = std::make_unique<WorkflowStore>(folder, nullptr, clock);
    // The policy keeps this plain pointer inside the workflow store, so the environment must hold
    // the applications for as long as that store can ask whether a path is a terminal.
    InstalledApplications* applications = m_environment.applications.get();
    m_stores.workflows->setImportPolicy(WorkflowStore::sharedCommandPolicy(
        [applications](const QString& path) { return applications->isTerminal(path); }));
    // The starter commands exist before anything reads the commands.
    m_stores.workflows->installInitialCommandsIfNeeded();
    m_stores.quickCommands = std::make_unique<QuickCommandStore>(folder, clock);
    m_stores.eventKit = std::make_unique<EventKitService>(*m_environment.scheduling, *m_environment.defaults);
    m_stores.appleNotes = std::make_unique<AppleNotesService>(*m_environment.notes);
    m_stores.drafts = std::make_unique<DraftStore>(folder, clock);
    m_stores.network = std::make_unique<QNetworkAccessManager>();
    m_stores.notion = std::make_unique<NotionService>(*m_environment.secrets, *m_stores.network);
    m_stores.websites = std::make_unique<WebsiteStore>(QDir(folder).filePath(QStringLiteral("websites.json")),
                                                       QString(), QString(), clock);
    // The heap has grown with the sites, and grows again with the list each change of them makes:
    // a change among tens of thousands of sites then fills huge pages, not thousands of small ones.
    HugePageHeap::adviseHeap();
    // Reading the list freed as much as it keeps.
    FreedMemory::giveBackSoon();
    QObject::connect(m_stores.websites.get(), &WebsiteStore::websitesChanged, m_stores.websites.get(),
                     [] { HugePageHeap::adviseHeap(); });
    m_stores.applicationAliases = std::make_unique<ApplicationAliasStore>(folder, clock);
    std::shared_ptr<AccessibilityTrust> trust = m_environment.trust;
    // Without a trust object the first closure answers false and the second true: not trusted, and
    // that answer is final. With one, both questions go to it. The closures share ownership, so it
    // lives as long as the monitor keeps them.
    m_stores.permissionMonitor = std::make_unique<AccessibilityPermissionMonitor>(
        [trust] { return trust && trust->isTrusted(); }, [trust] { return !trust || trust->answerIsFinal(); },
        true);
    m_stores.callWords = std::make_unique<CallWordStore>(
        folder, m_stores.workflows.get(),
        CallWordStore::providerFor(m_stores.workflows.get(), m_stores.websites.get(),
                                   m_stores.applicationAliases.get(), m_stores.quickCommands.get()),
        m_stores.websites.get(), clock);
}

void AppComposition::buildSearch()
{
    // Applications arrive with the start-up scan; until then the launcher lists everything else.
    m_searchCoordinator = std::make_unique<SearchCoordinator>(
        *m_settings, *m_stores.usage, m_stores.workflows.get(), m_stores.quickCommands.get(),
        m_stores.websites.get(), m_stores.applicationAliases.get(), m_stores.callWords.get(),
        QList<IndexedApplication>(), m_environment.clock);
    // The scanner holds a share of its own, so the applications stay alive for a scan that runs
    // off the main thread.
    std::shared_ptr<InstalledApplications> applications = m_environment.applications;
    m_searchCoordinator->setApplicationScanner([applications] { return applications->scan(); });
    // Running applications are named after the installed applications of the latest scan.
    SearchCoordinator* coordinator = m_searchCoordinator.get();
    // Assigning through the shared pointer swaps the resolver for everyone who holds it. The first
    // one is made from an empty list and serves until a scan ends; each refresh then replaces it
    // with one made from the coordinator's new list.
    std::shared_ptr<DesktopEntryResolver> names = m_environment.runningApplicationNames;
    *names = RunningApplicationNaming::resolver({});
    QObject::connect(coordinator, &SearchCoordinator::applicationsRefreshed, coordinator,
                     [names, coordinator] {
                         *names = RunningApplicationNaming::resolver(coordinator->applications());
                         // The heap has grown with the new list; the keys made from it at the next keystroke
                         // lie there.
                         HugePageHeap::adviseHeap();
                         FreedMemory::giveBackSoon();
                     });
}

void AppComposition::buildLauncher()
{
    AppEnvironment& env = m_environment;
    InstalledApplications* applications = env.applications.get();
    LauncherServiceComposition composition = LauncherServiceComposition::personal(
        {*env.desktop, *env.clipboard, *env.defaults, *env.runningApplications, *env.alerts, *env.trust,
         *env.keys, *env.applications, env.fileSearch,
         // The relay names assistants from the index's table, made once per scan.
         [search = m_searchCoordinator.get()](const QString& bundleIdentifier) {
             // The lookup holds a plain pointer to the coordinator, which the destructor keeps
             // until the model is gone.
             return search->application(bundleIdentifier);
         }});
    composition.appleNotes = m_stores.appleNotes.get();
    composition.notion = m_stores.notion.get();
    composition.eventKit = m_stores.eventKit.get();
    composition.runningApplications = m_runningApplications;
    // The fields are set by position, so a new entry must sit where LauncherModel::Services
    // declares it. The composition is moved in here and must be complete by then.
    LauncherModel::Services services{
        *m_settings,
        *m_stores.usage,
        *m_stores.workflows,
        *m_stores.clipboard,
        *m_stores.activityHistory,
        *m_stores.drafts,
        m_stores.usageActivity.get(),
        std::make_shared<CoordinatorLauncherSearch>(*m_searchCoordinator),
        std::move(composition),
        env.clock,
        std::make_shared<WorkflowExecutor>(WorkflowInputEnvironment::live(
            {env.trust.get(), env.clipboard.get(), env.keys.get(), applications, env.desktop.get()})),
        [applications](const QString& path) { return applications->isTerminal(path); }};
    m_launcherModel = std::make_unique<LauncherModel>(std::move(services));
    auto icons = std::make_shared<CandidateIconProvider>(
        [applications = env.applications](const QString& path) { return applications->iconName(path); });
    // The process-wide item picture cache outlives this composition: it must not keep the
    // applications alive.
    UsageItemIconCache::shared().setDesktopEntryIconName(
        [applications = std::weak_ptr(env.applications)](const QString& path) {
            // The lock keeps the applications alive for the length of this one call. Once their
            // last owner has let go it yields null, and the icon name comes back empty.
            const auto alive = applications.lock();
            return alive ? alive->iconName(path) : QString();
        });
    // The window system factory is optional: without it the panel controller gets a null pointer.
    m_launcherPanel = std::make_unique<LauncherPanelController>(
        *m_launcherModel, *m_settings, env.panelWindowSystem ? env.panelWindowSystem() : nullptr, icons);
    m_launcherDock = std::make_unique<LauncherDock>(
        LauncherDock::Services{*m_stores.dock, *m_stores.usage, *m_stores.workflows, *m_searchCoordinator,
                               m_stores.usageActivity.get(), m_stores.websites.get(), env.clock},
        *m_launcherModel);
    // The bar needs the dock, and the dock needs the model, so it can be put into the panel's view
    // only now.
    m_launcherPanel->view()->setDockBar(new LauncherDockBar(*m_launcherDock, m_settings->appLanguage()));
    std::shared_ptr<DesktopServices> desktop = env.desktop;
    m_keptObjects.push_back(
        std::make_unique<ScheduleEditorPresenter>(*m_launcherModel, *m_settings, *m_stores.eventKit,
                                                  m_launcherPanel->panel(), [desktop](const QUrl& url) {
                                                      if (desktop) {
                                                          desktop->openUrl(url);
                                                      }
                                                  }));
}

// Fills a set of closures, then the context that carries them to the window. The closures outlive
// this call, so they capture shared pointers, or pointers and references to what the members own,
// but no reference to a local such as env.
void AppComposition::buildSettingsWindow()
{
    AppEnvironment& env = m_environment;
    SettingsActions actions;
    // The browsers of the launcher's index, made off the main thread with each scan: a walk of
    // the desktop entries here would freeze the window each time the general page opens.
    SearchCoordinator* index = m_searchCoordinator.get();
    actions.browserApplications = [index] { return index->browserApplications(); };
    actions.rescanApplications = [index] { index->refreshApplications(); };
    actions.loginItemState = [] { return LaunchAtLoginService::state(); };
    actions.setLaunchAtLogin = [](bool enabled) {
        return LaunchAtLoginService::setEnabled(enabled, QCoreApplication::applicationFilePath());
    };
    // Text comes back only when the restart reports an error. The settings are captured by
    // reference, so the message uses the language chosen at that moment, not the one at start-up.
    actions.restart = [&settings = *m_settings]() -> std::optional<QString> {
        if (const auto error =
                ApplicationLifecycleController::restart(QCoreApplication::applicationFilePath())) {
            return error->description(settings.appLanguage());
        }
        return std::nullopt;
    };
    actions.quit = [] { ApplicationLifecycleController::terminateClosingSheets(); };
    std::shared_ptr<DesktopServices> desktop = env.desktop;
    actions.revealApplication = [desktop] {
        if (desktop) {
            desktop->revealInFileManager(QUrl::fromLocalFile(QCoreApplication::applicationFilePath()), {});
        }
    };
    actions.openURL = [desktop](const QUrl& url) {
        if (desktop) {
            desktop->openUrl(url);
        }
    };
    // The end of the first-run tutorial: the settings window steps aside for the launcher.
    actions.openLauncher = [this] {
        // Both members are looked up when the closure is called. The settings window does not
        // exist yet while the closure is made, so a pointer taken then would be null.
        m_settingsWindow->window()->hide();
        m_launcherPanel->show();
    };
    std::shared_ptr<AccessibilityTrust> trust = env.trust;
    actions.isAccessibilityTrusted = [trust] { return trust && trust->isTrusted(); };
    actions.chooseFolder = [](QWidget* parent, const QString& title,
                              std::function<void(const QString&)> chosen) {
        auto* dialog = new QFileDialog(parent, title);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        // Cancelling calls nothing. The folder is passed on only when the dialog was accepted with
        // a selection, and the list is tested before first(), which needs an element.
        WindowModalBox::open(dialog, parent, [dialog, chosen = std::move(chosen)](int result) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
                chosen(dialog->selectedFiles().first());
            }
        });
    };
    // These are copies, taken after both actions are set and before the whole set is moved into
    // the context; earlier they would be empty functions.
    AccessibilityPermissionHelpSheet::Actions help;
    help.reveal = actions.revealApplication;
    help.restart = actions.restart;
    AccessibilityPermissionMonitor* monitor = m_stores.permissionMonitor.get();
    AppSettings* settings = m_settings.get();
    // Sheets of the window they are opened over: the launcher panel stays usable while they wait.
    actions.showAccessibilityHelp = [monitor, settings, help](QWidget* parent) {
        WindowModalBox::open(new AccessibilityPermissionHelpSheet(*monitor, CodeSignatureInspector::current(),
                                                                  QCoreApplication::applicationFilePath(),
                                                                  settings->appLanguage(), help, parent),
                             parent);
    };
    actions.showPermissionSetup = [monitor, settings, help, notes = m_stores.appleNotes.get(),
                                   eventKit = m_stores.eventKit.get()](QWidget* parent) {
        WindowModalBox::open(
            new PermissionSetupSheet(*notes, *eventKit, *monitor, settings->appLanguage(), help, parent),
            parent);
    };
    SettingsContext context(*m_settings);
    context.usage = m_stores.usage.get();
    context.workflows = m_stores.workflows.get();
    context.activityHistory = m_stores.activityHistory.get();
    context.usageActivity = m_stores.usageActivity.get();
    context.dock = m_stores.dock.get();
    context.drafts = m_stores.drafts.get();
    context.websites = m_stores.websites.get();
    context.quickCommands = m_stores.quickCommands.get();
    context.applications = env.applications.get();
    context.actions = std::move(actions);
    context.dataFolder = env.dataFolder;
    const QString version = BundleInfo::shortVersion();
    // An empty version falls back to this fixed text, which does not follow the build's version by
    // itself.
    context.appVersion = version.isEmpty() ? QStringLiteral("0.25.4") : version;
    m_settingsWindow = std::make_unique<SettingsWindowController>(std::move(context), m_settingsPages);
    LauncherPanelController* launcher = m_launcherPanel.get();
    // Counterpart of openLauncher: the launcher steps aside for the window. The panel was built
    // earlier, so its plain pointer can be taken here.
    m_settingsWindow->onWillShow = [launcher] { launcher->hide(); };
}

// Takes the modules by value, so they are destroyed once installation is over. What a module needs
// later has to be kept elsewhere, for instance in m_keptObjects, and no closure it leaves behind
// may refer to the module itself.
void AppComposition::installFeatures(Features features)
{
    FeatureInstallation installation{m_environment, *m_settings,   m_stores,       *m_searchCoordinator,
                                     m_trayActions, m_keptObjects, m_settingsPages};
    for (const std::unique_ptr<FeatureModule>& feature : features) {
        feature->install(installation);
    }
}

// Passes no cancel flag, so the default of the static form applies.
WebsiteIconFetcher AppComposition::websiteIconFetcher() const
{
    return websiteIconFetcher(m_environment);
}

// Static, so a fetcher can be made from an environment without a composition. The flag is shared
// and atomic: a caller may set it while a load runs on another thread, and the const limits the
// loader to reading it.
WebsiteIconFetcher AppComposition::websiteIconFetcher(const AppEnvironment& environment,
                                                      std::shared_ptr<const std::atomic_bool> cancelled)
{
    auto validator = std::make_shared<const WebsiteIconDestinationValidator>(
        [resolver = environment.hostResolver](const QString& host) {
            // Without a resolver each host gets an empty address list instead of a null
            // dereference.
            return resolver ? resolver->resolve(host) : std::vector<WebsiteIconNetworkPolicy::Address>{};
        });
    return WebsiteIconFetcher(
        WebsiteIconFetcher::networkLoader(validator, environment.iconTransport, std::move(cancelled)),
        environment.clock);
}
