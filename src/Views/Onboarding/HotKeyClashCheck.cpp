/*
 * Compares the chosen hot key with the desktop's shortcuts and finds a free key to offer instead.
 * The constructor only connects to the settings, so the owner calls reload for the first result;
 * after that a hot-key change triggers it again. Each reload stores the clashes and the free key,
 * then emits changed. The static methods only word the results and touch no state.
 */
#include "Views/Onboarding/HotKeyClashCheck.h"

#include "Views/Onboarding/OnboardingText.h"

HotKeyClashCheck::HotKeyClashCheck(AppSettings& settings, Reader symbolicHotKeys, QObject* parent)
    : QObject(parent), m_settings(settings), m_reader(std::move(symbolicHotKeys))
{
    connect(&m_settings, &AppSettings::hotKeyChanged, this, &HotKeyClashCheck::reload);
}

std::optional<QVariantMap> HotKeyClashCheck::read() const
{
    // No reader gives nullopt, which stays distinct from a reader that returned an empty map.
    return m_reader ? std::optional<QVariantMap>(m_reader()) : std::nullopt;
}

void HotKeyClashCheck::reload()
{
    const AppSettings::HotKeyChoice current = m_settings.hotKey();
    m_conflicts = SystemShortcutConflictPolicy::conflicts(read(), current);
    // Read again: the desktop may have changed in between, and the free key must match what it says now.
    m_freeHotKey = SystemShortcutConflictPolicy::firstFreeHotKey(read());
    emit changed();
}

std::optional<AppSettings::HotKeyChoice> HotKeyClashCheck::offeredHotKey() const
{
    // Compared with the live setting, not the one seen at the last reload: once the user has taken
    // the free key, the two are equal and the offer ends.
    if (m_freeHotKey && *m_freeHotKey != m_settings.hotKey()) {
        return m_freeHotKey;
    }
    return std::nullopt;
}

void HotKeyClashCheck::useOfferedHotKey()
{
    if (const auto offered = offeredHotKey()) {
        // The resulting hotKeyChanged signal runs reload, so the clashes are not updated here.
        m_settings.setHotKey(*offered);
    }
}

QString HotKeyClashCheck::noteHeadline(AppSettings::HotKeyChoice current,
                                       const SystemShortcutConflictPolicy::Conflict& conflict,
                                       AppLanguage language)
{
    return onboardingText(OnboardingText::noteClash, language,
                          {HotKeyChoices::displayName(current), conflict.name(language)});
}

QString HotKeyClashCheck::noteExplanation(AppSettings::HotKeyChoice current,
                                          const SystemShortcutConflictPolicy::Conflict& conflict,
                                          AppLanguage language)
{
    // The search shortcuts live in the Spotlight list; the input-source switches in their own.
    const bool spotlight = conflict.identifier == 64 || conflict.identifier == 65;
    // Identifier 64 or 65 names the Spotlight list; any other one names the input-source list.
    const QString list = onboardingText(
        spotlight ? OnboardingText::listSpotlight : OnboardingText::listInputSources, language);
    return onboardingText(OnboardingText::noteExplanation, language,
                          {HotKeyChoices::displayName(current), list});
}

QString HotKeyClashCheck::statusLine(AppSettings::HotKeyChoice current,
                                     const std::optional<SystemShortcutConflictPolicy::Conflict>& conflict,
                                     AppLanguage language)
{
    // Without a clash the line still names the current key, but has no second value to insert.
    if (conflict) {
        return onboardingText(OnboardingText::faqClash, language,
                              {HotKeyChoices::displayName(current), conflict->name(language)});
    }
    return onboardingText(OnboardingText::faqNoClash, language, {HotKeyChoices::displayName(current)});
}

QString HotKeyClashCheck::freeKeyTitle(AppSettings::HotKeyChoice choice, AppLanguage language)
{
    return onboardingText(OnboardingText::useFreeKey, language, {HotKeyChoices::displayName(choice)});
}
