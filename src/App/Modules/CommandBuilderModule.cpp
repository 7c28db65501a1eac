/*
 * Registers the factory that builds the command builder page, and runs nothing of the page itself
 * at install time. When the settings window asks for the page, the factory gathers the stores, the
 * search coordinator and a set of callbacks into one services object and moves it into a new view.
 * The stores and the coordinator are captured by reference, so they must outlive the registered
 * factory. The platform objects are shared pointers copied into the callbacks, which therefore
 * keep them alive for as long as the view holds those callbacks.
 */
#include "App/Modules/CommandBuilderModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Models/AppSettings.h"
#include "Platform/AccessibilityTrust.h"
#include "Platform/DesktopServices.h"
#include "Platform/InstalledApplications.h"
#include "Services/SearchCoordinator.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Launcher/CandidateIconProvider.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

void CommandBuilderModule::install(FeatureInstallation& installation)
{
    AppEnvironment& environment = installation.environment;
    AppStores& stores = installation.stores;
    SearchCoordinator& search = installation.search;
    installation.settingsPages.add(
        SettingsPage::commands,
        [&environment, &stores, &search](SettingsContext& context, SettingsPageHost&) -> QWidget* {
            std::shared_ptr<InstalledApplications> applications = environment.applications;
            std::shared_ptr<DesktopServices> desktop = environment.desktop;
            std::shared_ptr<AccessibilityTrust> trust = environment.trust;
            // One provider serves the whole page: the icon callback below holds a shared pointer
            // to it, so it lives as long as that callback. Without an application list the name is
            // empty.
            auto icons = std::make_shared<CandidateIconProvider>([applications](const QString& path) {
                return applications ? applications->iconName(path) : QString();
            });
            const QString folder = stores.workflows->workflowsDirectory();
            WorkflowBuilderView::Services services(*stores.workflows);
            services.usage = stores.usage.get();
            services.websites = stores.websites.get();
            // The page reads the library afresh each time it is built, as the hotkeys page does: in
            // the background, so that the page shows at once and fills in when the library is in; its
            // library sheet writes in the background too.
            auto* library =
                new WorkflowShortcutLibraryStore(context.dataFolder, systemClock(), nullptr,
                                                 WorkflowShortcutLibraryStore::Reading::inBackground,
                                                 WorkflowShortcutLibraryStore::Classifying::whenRead,
                                                 WorkflowShortcutLibraryStore::Writing::inBackground);
            // The library has no parent yet, because the view that will own it can only be built
            // once the services are complete.
            services.shortcutLibrary = library;
            services.applicationAliases = stores.applicationAliases.get();
            services.applications = &search;
            services.defaults = environment.defaults.get();
            // Taken once, when the page is built, unlike the launcher hot key below, which is read
            // from the settings at each call.
            services.language = context.settings.appLanguage();
            services.isTerminal = [applications](const QString& path) {
                return applications && applications->isTerminal(path);
            };
            services.isAccessibilityTrusted = [trust] { return trust && trust->isTrusted(); };
            services.accessibilityMonitor = stores.permissionMonitor.get();
            services.applicationIcon = [icons](const QString& path) {
                return icons->icon(QUrl::fromLocalFile(path));
            };
            services.openWorkflowsFolder = [desktop, folder] {
                // The folder may not exist before the first command is stored, so it is created
                // before it is opened; mkpath also succeeds when the folder is already there.
                QDir().mkpath(folder);
                if (desktop) {
                    desktop->openUrl(QUrl::fromLocalFile(folder));
                }
            };
            // The same help sheet as the other pages' permission buttons, over the builder's window.
            auto page = std::make_shared<QPointer<QWidget>>();
            if (context.actions.showAccessibilityHelp) {
                // The callback must exist before the view does, so it captures a shared holder
                // that is filled in after construction. The holder's QPointer turns null when the
                // view is destroyed, and the help then gets a null window instead of a dangling
                // one.
                services.showPermissionHelp = [page, help = context.actions.showAccessibilityHelp] {
                    help(*page ? (*page)->window() : nullptr);
                };
            }
            services.sessionFile =
                WorkflowBuilderSessionStore::inDataFolder(environment.dataFolder).filePath();
            services.launcherHotKey = [&settings = context.settings] { return settings.hotKey(); };
            services.openUrl = [desktop](const QUrl& url) {
                if (desktop) {
                    desktop->openUrl(url);
                }
            };
            auto* view = new WorkflowBuilderView(std::move(services));
            *page = view;
            // From here the view owns the library, which is deleted with the view's other
            // children.
            library->setParent(view);
            return view;
        });
}
