#pragma once

#include "Models/CandidateTint.h"
#include "Models/RawEnum.h"

#include <QString>

#include <array>
#include <optional>

// The address of every screen of the settings window, in sidebar order.
enum class SettingsPage {
    scheduling,
    applications,
    websites,
    hotkeys,
    commands,
    files,
    dashboard,
    dock,
    guide,
    settings
};
// The two sections of the "設定" page.
enum class SettingsCategory { basic, history };

inline constexpr RawTable<SettingsPage, 10> kSettingsPageRaw{{
    {SettingsPage::scheduling, "scheduling"},
    {SettingsPage::applications, "applications"},
    {SettingsPage::websites, "websites"},
    {SettingsPage::hotkeys, "hotkeys"},
    {SettingsPage::commands, "commands"},
    {SettingsPage::files, "files"},
    {SettingsPage::dashboard, "dashboard"},
    {SettingsPage::dock, "dock"},
    {SettingsPage::guide, "guide"},
    {SettingsPage::settings, "settings"},
}};
inline constexpr RawTable<SettingsCategory, 2> kSettingsCategoryRaw{{
    {SettingsCategory::basic, "basic"},
    {SettingsCategory::history, "history"},
}};

inline QString toRaw(SettingsPage page)
{
    return rawValueIn(kSettingsPageRaw, page);
}
template <> inline std::optional<SettingsPage> fromRaw<SettingsPage>(const QString& raw)
{
    return caseForRaw(kSettingsPageRaw, raw);
}
inline QString toRaw(SettingsCategory category)
{
    return rawValueIn(kSettingsCategoryRaw, category);
}
template <> inline std::optional<SettingsCategory> fromRaw<SettingsCategory>(const QString& raw)
{
    return caseForRaw(kSettingsCategoryRaw, raw);
}

namespace SettingsPages {
std::array<SettingsPage, 10> allCases();
// The Japanese title; shown through AppLanguage::localized.
QString title(SettingsPage page);
QString symbol(SettingsPage page);
// The candidate colour role of the selected row, for the four pages that edit a kind of candidate.
std::optional<CandidateTint> selectionTint(SettingsPage page);
// Wide pages fill the page area themselves; the others share the scrolling frame under a header.
bool isWide(SettingsPage page);
} // namespace SettingsPages

namespace SettingsCategories {
std::array<SettingsCategory, 2> allCases();
QString title(SettingsCategory category); // Japanese, shown through AppLanguage::localized
} // namespace SettingsCategories
