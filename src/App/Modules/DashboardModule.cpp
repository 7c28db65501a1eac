/*
 * Registers the dashboard page and, when an activity history store exists, the history category of
 * the settings page. Both are factories that run when the settings window builds the page, and
 * they reach the stores by reference, so the stores must outlive them. The dashboard leads to
 * other pages through callbacks that go by way of the page host. The history page gets its
 * confirmation dialog and its clipboard access as callbacks too.
 */
#include "App/Modules/DashboardModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Models/AppSettings.h"
#include "Platform/TextClipboard.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/SearchCoordinator.h"
#include "Views/Dashboard/ActivityHistoryPage.h"
#include "Views/Dashboard/DashboardPage.h"
#include "Views/Dashboard/DashboardText.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

void DashboardModule::install(FeatureInstallation& installation)
{
    AppStores& stores = installation.stores;
    // The dashboard's inputs dereference the usage store, so without one nothing is registered,
    // the history category included.
    if (!stores.usage) {
        return;
    }
    SearchCoordinator* search = &installation.search;
    const Clock clock = installation.environment.clock;
    installation.settingsPages.add(
        SettingsPage::dashboard,
        [&stores, search, clock](SettingsContext& context, SettingsPageHost& host) -> QWidget* {
            // Applications are named from the index the launcher holds (scanned off the main
            // thread). One missing from it is not looked for on disk: that walks every desktop
            // entry, at each drawing of the page.
            DashboardPage::Inputs inputs{context.settings,
                                         *stores.usage,
                                         stores.usageActivity.get(),
                                         stores.dock.get(),
                                         stores.websites.get(),
                                         stores.workflows.get(),
                                         clock,
                                         [search] { return search->applications(); },
                                         {},
                                         [&host] {
                                             // The jump is queued with the host instead of made
                                             // inside the page's own call. The queued function
                                             // gets the window as its argument, so it captures
                                             // nothing from this page. The page is selected first,
                                             // then the category within it.
                                             host.afterCurrentEvent([](SettingsPageHost& window) {
                                                 window.selectPage(SettingsPage::settings);
                                                 window.selectCategory(SettingsCategory::history);
                                             });
                                         },
                                         [&host] {
                                             host.afterCurrentEvent([](SettingsPageHost& window) {
                                                 window.selectPage(SettingsPage::dock);
                                             });
                                         },
                                         {}};
            // Set by name after the aggregate is built, and resolved against the index at each
            // call, so a later scan is seen without rebuilding the page.
            inputs.applicationByIdentifier = [search](const QString& bundleIdentifier) {
                return search->application(bundleIdentifier);
            };
            return new DashboardPage(std::move(inputs));
        });
    // The factory below dereferences this store, so the category exists only when the store does.
    if (stores.activityHistory) {
        std::shared_ptr<TextClipboard> clipboard = installation.environment.clipboard;
        installation.settingsPages.addCategory(
            SettingsCategory::history,
            [&stores, clipboard](SettingsContext& context, SettingsPageHost&) -> QWidget* {
                AppSettings& settings = context.settings;
                // A sheet of the settings window: it blocks that window only, and the page takes
                // the answer when it comes (nothing if the page has gone meanwhile).
                const auto confirm = [&settings](QWidget* page, std::function<void()> confirmed) {
                    QMessageBox* box =
                        ActivityHistoryPage::clearConfirmation(settings.appLanguage(), page->window());
                    box->setWindowModality(Qt::WindowModal);
                    // The page is the connection's context: if it is destroyed first, Qt drops the
                    // connection and the confirmed action can't run on a page that is gone.
                    QObject::connect(box, &QDialog::finished, page, [box, confirmed = std::move(confirmed)] {
                        // The answer is read before the box is given up. The box is the sender of
                        // this signal, so it is deleted later, from the event loop, not here.
                        const bool clear = ActivityHistoryPage::isClearConfirmed(*box);
                        box->deleteLater();
                        if (clear) {
                            confirmed();
                        }
                    });
                    // Returns at once, unlike exec, so the answer arrives only through the
                    // finished signal above.
                    box->open();
                };
                return new ActivityHistoryPage(
                    {settings, *stores.activityHistory, stores.usageActivity.get(), confirm,
                     [clipboard](const QString& text) { return clipboard && clipboard->writeText(text); }});
            });
    }
}
