/*
 * Registers the website and application settings pages and sets up the background work behind
 * them. The mirroring and the icon work are given to the installation to keep, while the pages
 * hold only plain pointers to them, so closing a page doesn't end the work. The icon work fetches
 * through the fetcher and is given the mirroring request as a callback. Everything depends on the
 * website store; the application page also needs the alias store.
 */
#include "App/Modules/SitesSettingsModule.h"

#include "App/AppComposition.h"
#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Platform/InstalledApplications.h"
#include "Services/WebsiteIconWork.h"
#include "Services/WebsiteLibraryMirroring.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Settings/ApplicationSettingsPage.h"
#include "Views/Settings/WebsiteSettingsPage.h"

void SitesSettingsModule::install(FeatureInstallation& installation)
{
    AppStores& stores = installation.stores;
    WebsiteStore* websites = stores.websites.get();
    if (!websites) {
        return;
    }
    // Written through the library's one owner, over its latest contents, so that what the other
    // writers of the library changed survives; off the main thread, as it grows with the sites.
    auto mirroring = std::make_unique<WebsiteLibraryMirroring>(*websites, installation.environment.dataFolder,
                                                               installation.environment.clock);
    // The plain pointer is taken before ownership moves on the next line; afterwards the local
    // unique pointer is null. Copies of this callback go to the icon work and to the website page,
    // so both ask the same object to mirror.
    auto mirrorWebsites = [mirroring = mirroring.get()] { mirroring->request(); };
    installation.keep(std::move(mirroring));
    // Fetches under way give up when the work goes, so that a quit never waits for a silent site.
    auto stopFetches = std::make_shared<std::atomic_bool>(false);
    // The stop flag is shared by the fetcher and the icon work, so setting it on one side is seen
    // on the other.
    const WebsiteIconFetcher fetcher =
        AppComposition::websiteIconFetcher(installation.environment, stopFetches);
    auto work = std::make_unique<WebsiteIconWork>(
        *websites, [fetcher](const QString& address) { return fetcher.fetchIconPNG(address); },
        mirrorWebsites, stopFetches);
    // Kept for the page factory, since the unique pointer is emptied by the next line.
    WebsiteIconWork* iconWork = work.get();
    installation.keep(std::move(work));

    AppSettings& settings = installation.settings;
    WorkflowStore* workflows = stores.workflows.get();
    ApplicationAliasStore* aliases = stores.applicationAliases.get();
    UsageStore* usage = stores.usage.get();
    // The default capture copies the store pointers, but it would copy the settings object itself,
    // as a reference is captured by its value. Hence the explicit reference.
    installation.settingsPages.add(
        SettingsPage::websites, [=, &settings](SettingsContext& context, SettingsPageHost&) -> QWidget* {
            return new WebsiteSettingsPage(
                {*websites, settings, workflows, aliases, iconWork, mirrorWebsites}, usage, context.dock);
        });

    // The website page is already registered at this point, so a missing alias store costs only
    // the application page.
    if (!aliases) {
        return;
    }
    // Shared with the page's callbacks and the icon provider; with no application list, names are
    // empty and a scan gives an empty list.
    std::shared_ptr<InstalledApplications> applications = installation.environment.applications;
    auto icons = std::make_shared<CandidateIconProvider>([applications](const QString& path) {
        return applications ? applications->iconName(path) : QString();
    });
    installation.settingsPages.add(
        SettingsPage::applications, [=, &settings](SettingsContext& context, SettingsPageHost&) -> QWidget* {
            return new ApplicationSettingsPage({*aliases, settings, usage, workflows, websites,
                                                [applications]() {
                                                    return applications ? applications->scan()
                                                                        : QList<IndexedApplication>();
                                                }},
                                               icons, context.dock);
        });
}
