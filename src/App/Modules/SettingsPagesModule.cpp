#include "App/Modules/SettingsPagesModule.h"

#include "Services/SearchCoordinator.h"
#include "Views/Settings/CandidateOrderSection.h"
#include "Views/Settings/CrossAppKeysSection.h"
#include "Views/Settings/DisplaySettingsSection.h"
#include "Views/Settings/GeneralSettingsModel.h"
#include "Views/Settings/GeneralSettingsPage.h"
#include "Views/Settings/PlainTextCandidateSection.h"
#include "Views/Settings/SearchSettingsPage.h"

void SettingsPagesModule::install(FeatureInstallation& installation)
{
    SettingsPageRegistry& pages = installation.settingsPages;
    SearchCoordinator* search = &installation.search;
    pages.addCategory(
        SettingsCategory::basic, [search](SettingsContext& context, SettingsPageHost& host) -> QWidget* {
            QList<QWidget*> afterLauncher{new DisplaySettingsSection(context.settings)};
            if (context.usage) {
                // Excluded applications are named from the launcher's index: a lookup on disk
                // walks every desktop entry, once per excluded application at each drawing.
                auto* candidateOrder = new CandidateOrderSection(
                    context.settings, *context.usage, context.websites,
                    [search](const QString& bundleIdentifier) -> std::optional<QString> {
                        const std::optional<IndexedApplication> application =
                            search->application(bundleIdentifier);
                        return application ? std::optional<QString>(application->name) : std::nullopt;
                    });
                // A page built before the start-up scan ends names them by their file ids until then.
                QObject::connect(search, &SearchCoordinator::applicationsRefreshed, candidateOrder,
                                 &CandidateOrderSection::applicationsChanged);
                afterLauncher.append(candidateOrder);
            }
            if (context.quickCommands) {
                afterLauncher.append(new PlainTextCandidateSection(context.settings, *context.quickCommands));
            }
            QList<QWidget*> beforePermissions{new CrossAppKeysSection(context.settings, context.actions)};
            auto* page = new GeneralSettingsPage(context, host, afterLauncher, beforePermissions);
            // The browser choice is the index's, made with each scan: a new scan shows at once.
            QObject::connect(search, &SearchCoordinator::applicationsRefreshed, page->model(),
                             &GeneralSettingsModel::refresh);
            return page;
        });
    pages.add(SettingsPage::files, [](SettingsContext& context, SettingsPageHost&) -> QWidget* {
        return new SearchSettingsPage(context.settings, context.actions.chooseFolder);
    });
}
