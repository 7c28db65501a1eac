#include "App/Modules/DashboardModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Platform/InstalledApplications.h"
#include "Services/SearchCoordinator.h"
#include "Views/Dashboard/DashboardPage.h"
#include "Views/Launcher/CandidateIconProvider.h"

void DashboardModule::install(FeatureInstallation& installation)
{
    AppStores& stores = installation.stores;
    if (!stores.usage) {
        return;
    }
    std::shared_ptr<InstalledApplications> applications = installation.environment.applications;
    SearchCoordinator* search = &installation.search;
    // One picture cache for every showing of the page.
    auto icons = std::make_shared<CandidateIconProvider>([applications](const QString& path) {
        return applications ? applications->iconName(path) : QString();
    });
    const Clock clock = installation.environment.clock;
    installation.settingsPages.add(SettingsPage::dashboard,
                                   [&stores, applications, search, icons,
                                    clock](SettingsContext& context, SettingsPageHost& host) -> QWidget* {
                                       DashboardPage::Inputs inputs{
                                           context.settings,
                                           *stores.usage,
                                           stores.usageActivity.get(),
                                           stores.dock.get(),
                                           stores.websites.get(),
                                           stores.workflows.get(),
                                           clock,
                                           [search] { return search->applications(); },
                                           {},
                                           [&host] {
                                               host.selectPage(SettingsPage::settings);
                                               host.selectCategory(SettingsCategory::history);
                                           },
                                           [&host] { host.selectPage(SettingsPage::dock); },
                                           {}};
                                       if (applications) {
                                           inputs.lookupApplication = [applications](const QString& id) {
                                               return applications->find(id);
                                           };
                                       }
                                       return new DashboardPage(std::move(inputs), icons);
                                   });
}
