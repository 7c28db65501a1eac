/*
 * Registers the scheduling page, provided that everything it refers to exists. The factory builds
 * a new page on each request, over the same stores, defaults and notice.
 */
#include "App/Modules/SchedulingModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Views/Scheduling/SchedulingSettingsPage.h"

void SchedulingModule::install(FeatureInstallation& installation)
{
    AppStores& stores = installation.stores;
    // The factory dereferences all four without checking again, so one missing object means no
    // page at all.
    if (!stores.eventKit || !stores.appleNotes || !stores.callWords || !installation.environment.defaults) {
        return;
    }
    std::shared_ptr<UserDefaults> defaults = installation.environment.defaults;
    // The notes section's notice outlives each visit of the page, as the settings window keeps it.
    auto noteMessage = std::make_shared<std::optional<QString>>();
    // The closure shares ownership of the defaults and of the notice, which starts out empty; the
    // stores are only referenced and must outlive it.
    installation.settingsPages.add(
        SettingsPage::scheduling,
        [&stores, defaults, noteMessage](SettingsContext& context, SettingsPageHost&) {
            return new SchedulingSettingsPage({context.settings, *stores.eventKit, *stores.appleNotes,
                                               *stores.callWords, *defaults, noteMessage,
                                               context.actions.chooseFolder, context.actions.openURL});
        });
}
