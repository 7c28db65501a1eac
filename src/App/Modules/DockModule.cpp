#include "App/Modules/DockModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Platform/InstalledApplications.h"
#include "Services/SearchCoordinator.h"
#include "Views/Dock/DockSettingsPage.h"

void DockModule::install(FeatureInstallation& installation)
{
    AppStores& stores = installation.stores;
    if (!stores.dock || !stores.usage) {
        return;
    }
    std::shared_ptr<InstalledApplications> applications = installation.environment.applications;
    SearchCoordinator* search = &installation.search;
    const Clock clock = installation.environment.clock;
    installation.settingsPages.add(
        SettingsPage::dock,
        [&stores, applications, search, clock](SettingsContext& context, SettingsPageHost&) -> QWidget* {
            DockSettingsModel::Inputs inputs{context.settings,
                                             *stores.dock,
                                             *stores.usage,
                                             stores.usageActivity.get(),
                                             stores.websites.get(),
                                             stores.workflows.get(),
                                             clock,
                                             // The launcher's scan of the installed applications.
                                             [search] { return search->applications(); },
                                             {}};
            if (applications) {
                inputs.lookupApplication = [applications](const QString& id) {
                    return applications->find(id);
                };
            }
            return new DockSettingsPage(std::move(inputs));
        });
}
