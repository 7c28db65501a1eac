#include "App/Modules/DockModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Services/SearchCoordinator.h"
#include "Views/Dock/DockSettingsPage.h"

void DockModule::install(FeatureInstallation& installation)
{
    AppStores& stores = installation.stores;
    if (!stores.dock || !stores.usage) {
        return;
    }
    SearchCoordinator* search = &installation.search;
    const Clock clock = installation.environment.clock;
    installation.settingsPages.add(
        SettingsPage::dock,
        [&stores, search, clock](SettingsContext& context, SettingsPageHost&) -> QWidget* {
            // Applications are named from the index the launcher holds (scanned off the main
            // thread). A dock item missing from it is shown as missing, not looked for on disk:
            // that walks every desktop entry, once per such item at each drawing of the page.
            DockSettingsModel::Inputs inputs{
                context.settings,
                *stores.dock,
                *stores.usage,
                stores.usageActivity.get(),
                stores.websites.get(),
                stores.workflows.get(),
                clock,
                [search] { return search->applications(); },
                {},
                [search](const QString& bundleIdentifier) { return search->application(bundleIdentifier); }};
            return new DockSettingsPage(std::move(inputs));
        });
}
