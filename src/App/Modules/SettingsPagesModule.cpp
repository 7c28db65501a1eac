#include "App/Modules/SettingsPagesModule.h"

#include "Platform/InstalledApplications.h"
#include "Services/RecommendationExclusionLabel.h"
#include "Views/Settings/CandidateOrderSection.h"
#include "Views/Settings/CrossAppKeysSection.h"
#include "Views/Settings/DisplaySettingsSection.h"
#include "Views/Settings/GeneralSettingsPage.h"
#include "Views/Settings/PlainTextCandidateSection.h"
#include "Views/Settings/SearchSettingsPage.h"

void SettingsPagesModule::install(FeatureInstallation& installation)
{
    SettingsPageRegistry& pages = installation.settingsPages;
    pages.addCategory(
        SettingsCategory::basic, [](SettingsContext& context, SettingsPageHost& host) -> QWidget* {
            QList<QWidget*> afterLauncher{new DisplaySettingsSection(context.settings)};
            if (context.usage) {
                InstalledApplications* applications = context.applications;
                afterLauncher.append(new CandidateOrderSection(
                    context.settings, *context.usage, context.websites,
                    [applications](const QString& bundleIdentifier) -> std::optional<QString> {
                        return applications ? RecommendationExclusionLabel::installedApplicationName(
                                                  *applications, bundleIdentifier)
                                            : std::nullopt;
                    }));
            }
            if (context.quickCommands) {
                afterLauncher.append(new PlainTextCandidateSection(context.settings, *context.quickCommands));
            }
            QList<QWidget*> beforePermissions{new CrossAppKeysSection(context.settings, context.actions)};
            return new GeneralSettingsPage(context, host, afterLauncher, beforePermissions);
        });
    pages.add(SettingsPage::files, [](SettingsContext& context, SettingsPageHost&) -> QWidget* {
        return new SearchSettingsPage(context.settings, context.actions.chooseFolder);
    });
}
