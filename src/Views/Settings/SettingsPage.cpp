/*
 * Gives the settings pages, and the two sections of one of them, their order, titles, symbols,
 * tints and width. The functions hold no state: the lists come from the raw-value tables in the
 * header, and the rest map an enum value to a constant. The sidebar builds its rows from
 * allCases() and asks for the title, symbol and tint of each.
 */
#include "Views/Settings/SettingsPage.h"

namespace SettingsPages {

// Taken from the raw table, so a new page needs an entry there and a higher count in both places.
std::array<SettingsPage, 10> allCases()
{
    return allCasesIn(kSettingsPageRaw);
}

QString title(SettingsPage page)
{
    switch (page) {
    case SettingsPage::scheduling:
        return QStringLiteral("予定・メモ");
    case SettingsPage::applications:
        return QStringLiteral("アプリ");
    case SettingsPage::websites:
        return QStringLiteral("Webサイト");
    case SettingsPage::hotkeys:
        return QStringLiteral("ホットキー");
    case SettingsPage::commands:
        return QStringLiteral("コマンド");
    case SettingsPage::files:
        return QStringLiteral("ファイルとフォルダ");
    case SettingsPage::dashboard:
        return QStringLiteral("ダッシュボード");
    case SettingsPage::dock:
        return QStringLiteral("Quorlin Dock");
    case SettingsPage::guide:
        return QStringLiteral("使い方");
    case SettingsPage::settings:
        return QStringLiteral("設定");
    }
    // Reached only by a value outside the enum. The switch has no default, so that a compiler can
    // warn about a page left without a title.
    return {};
}

QString symbol(SettingsPage page)
{
    switch (page) {
    case SettingsPage::scheduling:
        return QStringLiteral("calendar.badge.clock");
    case SettingsPage::applications:
        return QStringLiteral("app");
    case SettingsPage::websites:
        return QStringLiteral("globe");
    case SettingsPage::hotkeys:
        return QStringLiteral("keyboard");
    case SettingsPage::commands:
        return QStringLiteral("command.square");
    case SettingsPage::files:
        return QStringLiteral("folder");
    case SettingsPage::dashboard:
        return QStringLiteral("chart.bar.xaxis");
    case SettingsPage::dock:
        return QStringLiteral("dock.rectangle");
    case SettingsPage::guide:
        return QStringLiteral("questionmark.circle");
    case SettingsPage::settings:
        return QStringLiteral("gearshape");
    }
    return {};
}

std::optional<CandidateTint> selectionTint(SettingsPage page)
{
    // The same roles as the launcher's badges of these kinds.
    switch (page) {
    case SettingsPage::applications:
        return CandidateTint::orange;
    case SettingsPage::websites:
        return CandidateTint::blue;
    case SettingsPage::files:
        return CandidateTint::sky;
    case SettingsPage::commands:
        return CandidateTint::green;
    // Pages such as hotkeys have no tint, and their selected row keeps the normal text colour.
    default:
        return std::nullopt;
    }
}

bool isWide(SettingsPage page)
{
    // Names the exceptions, so a page added to the enum is wide unless it is listed here.
    return page != SettingsPage::files && page != SettingsPage::guide && page != SettingsPage::settings;
}

} // namespace SettingsPages

namespace SettingsCategories {

std::array<SettingsCategory, 2> allCases()
{
    return allCasesIn(kSettingsCategoryRaw);
}

QString title(SettingsCategory category)
{
    // Any value other than basic gets the history title, so a third section would need a branch of
    // its own.
    return category == SettingsCategory::basic ? QStringLiteral("基本") : QStringLiteral("実行履歴");
}

} // namespace SettingsCategories
