/*
 * Hands the settings window two factories, one for the tutorial sheet and one for the guide page.
 * Both carry their own copy of the same services object, which is filled once at install, so they
 * see the same hot-key source, keyboard settings action and motion preference.
 */
#include "App/Modules/OnboardingModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Models/AppLanguage.h"
#include "Platform/MotionPreference.h"
#include "Views/Onboarding/FirstRunTutorialSheet.h"
#include "Views/Onboarding/GuideSettingsView.h"
#include "Views/Onboarding/OnboardingText.h"

void OnboardingModule::install(FeatureInstallation& installation)
{
    AppEnvironment& environment = installation.environment;
    OnboardingServices services;
    std::shared_ptr<MotionPreference> motion = environment.motion;
    // Asked at each call, so a preference changed while the program runs is followed. Without a
    // preference object, motion is not reduced.
    services.reducesMotion = [motion] { return motion && motion->reducesMotion(); };
    services.symbolicHotKeys = environment.symbolicHotKeys;
    services.openKeyboardSettings = environment.openKeyboardSettings;

    installation.settingsPages.setTutorialSheet([services](SettingsContext& context, QWidget* parent,
                                                           std::function<void(bool)> onFinish) -> QWidget* {
        auto* sheet = new FirstRunTutorialSheet(context.settings, services, parent);
        sheet->setWindowTitle(QStringLiteral("Quorlin ") +
                              onboardingText(OnboardingText::quickStart, context.settings.appLanguage()));
        // The sheet is both sender and context, so the handler goes when the sheet does. The
        // callback was passed by value and can be moved into the connection.
        QObject::connect(sheet, &FirstRunTutorialSheet::finishRequested, sheet, std::move(onFinish));
        return sheet;
    });

    // Plain pointers to objects the stores own; either may be null, and is passed on as it is.
    EventKitService* eventKit = installation.stores.eventKit.get();
    AccessibilityPermissionMonitor* monitor = installation.stores.permissionMonitor.get();
    installation.settingsPages.add(
        SettingsPage::guide,
        [services, eventKit, monitor](SettingsContext& context, SettingsPageHost& host) -> QWidget* {
            return new GuideSettingsView({context.settings, eventKit, monitor,
                                          context.actions.isAccessibilityTrusted, context.appVersion,
                                          services},
                                         host);
        });
}
