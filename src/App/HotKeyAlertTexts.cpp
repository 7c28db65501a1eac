/*
 * Composes the texts of the two hot-key alerts in the given language, without showing them or
 * acting on the answer. HotKeyController reads the answer by button position, so the order in
 * which buttons are added here must match its handling.
 */
#include "App/HotKeyAlertTexts.h"

#include "Models/InterfaceText.h"

namespace HotKeyAlertTexts {

Alert registrationFailed(AppSettings::HotKeyChoice choice, AppLanguage language)
{
    Alert alert;
    alert.message = language.text(UiText::hotKeyRegistrationFailed, {HotKeyChoices::displayName(choice)});
    alert.informativeText = language.text(UiText::hotKeyRegistrationFailedDetail);
    // Button 0 is the one whose answer opens the settings.
    alert.buttons = {language.text(UiText::openSettings), language.text(UiText::later)};
    return alert;
}

Alert clashNotice(AppSettings::HotKeyChoice current, const SystemShortcutConflictPolicy::Conflict& conflict,
                  std::optional<AppSettings::HotKeyChoice> suggestion, AppLanguage language)
{
    // These two identifiers choose the Spotlight wording; every other conflict is described with
    // the input sources section.
    const bool spotlight = conflict.identifier == 64 || conflict.identifier == 65;
    Alert alert;
    alert.message = language.text(UiText::hotKeyClashMessage,
                                  {HotKeyChoices::displayName(current), conflict.japaneseName});
    alert.informativeText = language.text(
        UiText::hotKeyClashDetail,
        {language.text(spotlight ? UiText::hotKeyClashOpensSpotlight : UiText::hotKeyClashOpensShortcut),
         language.text(spotlight ? UiText::hotKeyClashSpotlightSection
                                 : UiText::hotKeyClashInputSourcesSection),
         conflict.japaneseName});
    // The suggestion shifts the other buttons: with one, system settings is button 1 and later is
    // 2; without one, they are 0 and 1.
    if (suggestion) {
        alert.buttons.append(
            language.text(UiText::hotKeyUseSuggested, {HotKeyChoices::displayName(*suggestion)}));
    }
    alert.buttons.append(language.text(UiText::openSystemSettings));
    alert.buttons.append(language.text(UiText::later));
    alert.suppressionTitle = language.text(UiText::dontShowAgain);
    return alert;
}

} // namespace HotKeyAlertTexts
