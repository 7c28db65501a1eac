/*
 * Turns a text key, a language and ready-made arguments into the wording the dashboard shows. A
 * lookup first goes through dashboardCountedForm(), which may trade the key for its one-day form,
 * and then reads the row and fills in its placeholders through tableText(). The static_assert ties
 * the number of rows to the last key, but it cannot notice two rows that changed places;
 * dashboardTextTableIsInKeyOrder() covers that at run time. Weekday names are kept apart in a
 * small array of their own, indexed by language and row.
 */
#include "Views/Dashboard/DashboardText.h"

#include "Models/TextTable.h"

namespace {

using DashboardEntry = TextEntry<DashboardText>;

// clang-format off
constexpr DashboardEntry kDashboardTexts[] = {
    {DashboardText::title, "ダッシュボード", "Dashboard"},
    {DashboardText::periodPicker, "期間", "Period"},
    {DashboardText::days7, "7日", "7 Days"},
    {DashboardText::days30, "30日", "30 Days"},
    {DashboardText::days90, "90日", "90 Days"},
    {DashboardText::allTime, "累計", "All Time"},
    {DashboardText::share, "シェア用カード…", "Share Card…"},
    {DashboardText::privacy, "この集計はこのMacの中だけで行い、外部へ送りません。", "These figures are computed on this computer only and never sent anywhere."},
    {DashboardText::historyOff, "実行履歴の保存がオフのため、新しい集計は記録していません（累計は引き続き数えます）。", "Activity history is off, so new use is not recorded (all-time counts continue)."},
    {DashboardText::retentionNote, "実行履歴の保持期間が%1日のため、それより前は集計に含まれません。", "Activity history is kept for %1 days, so earlier use is not included."},
    {DashboardText::allTimeNote, "累計は記録を始める前の回数も含みます。いつ使ったかは分からないため、曜日と時間帯は出しません。", "All Time includes use from before recording began. When it happened is unknown, so no day or hour is shown."},
    {DashboardText::openHistorySettings, "実行履歴の設定を開く", "Open Activity Settings"},
    {DashboardText::emptyTitle, "まだ記録が少なめです", "Not Much Recorded Yet"},
    {DashboardText::emptyDetail, "ランチャーからアプリやWebサイト、コマンドを開くと、ここにランキングや時間帯が並びます。", "Open apps, websites and commands from the launcher, and rankings and busy hours appear here."},
    {DashboardText::callsTitle, "呼び出し", "Calls"},
    {DashboardText::busiestTitle, "よく使う時間", "Busiest Time"},
    {DashboardText::busiestCaption, "いちばん多い曜日と時間帯", "Busiest day and hour"},
    {DashboardText::busiestAllTime, "累計では集計できません", "Not available for All Time"},
    {DashboardText::itemsTitle, "使った項目", "Items Used"},
    {DashboardText::itemsCaption, "期間中に1回以上開いたもの", "Opened at least once in this period"},
    {DashboardText::callCount, "%1回", "%1"},
    {DashboardText::itemCount, "%1個", "%1"},
    {DashboardText::busiestValue, "%1曜 · %2時台", "%1 · %2:00"},
    {DashboardText::heatMapTitle, "曜日×時間帯", "Day × Hour"},
    {DashboardText::heatMapCell, "%1曜 %2時台：%3回", "%1 %2:00 — %3"},
    {DashboardText::heatMapLess, "少ない", "Less"},
    {DashboardText::heatMapMore, "多い", "More"},
    {DashboardText::heatMapSummary, "いちばん多いのは%1曜、%2時台", "Busiest on %1, around %2:00"},
    {DashboardText::heatMapNoActivity, "まだ記録がありません", "No activity yet"},
    {DashboardText::rankingCaption, "割合は、この期間の呼び出し全体に対する比率です。行を押して選ぶと、下のボタンでまとめてドックやピン留めに入れられます。", "Shares are of all calls in this period. Click rows to select them, then use the buttons below to add them to the Dock or pin them."},
    {DashboardText::rankingEmpty, "この期間の記録はありません", "Nothing recorded in this period"},
    {DashboardText::rankingSelectAll, "すべて選択", "Select All"},
    {DashboardText::rankingDeselectAll, "選択を解除", "Deselect All"},
    {DashboardText::rankingCount, "%1回", "%1×"},
    {DashboardText::rankingRowLabel, "%1、%2回", "%1, %2×"},
    {DashboardText::inDock, "ドックに入っています", "In the Dock"},
    {DashboardText::pinned, "ピン留めしています", "Pinned"},
    {DashboardText::dockTitle, "ドック", "Dock"},
    {DashboardText::dockEmpty, "ドックは空です。ランキングで選んで「ドックに追加」を押すと、ランチャーの一番下に並びます。", "The Dock is empty. Select rows in the rankings and press “Add to Dock” to show them at the bottom of the launcher."},
    {DashboardText::dockAutomatic, "自動", "Automatic"},
    {DashboardText::dockManual, "手動", "Manual"},
    {DashboardText::openDock, "Quorlin Dockを開く", "Open Quorlin Dock"},
    {DashboardText::dockCaption, "ランチャーの一番下に並び、クリックか⌘1〜⌘9で開けます（入力中でも使えます）。コマンドは入力中の文章を受け取ります。", "Shown at the bottom of the launcher; open with a click or ⌘1–⌘9 (even while typing). Commands receive the text being typed."},
    {DashboardText::dockNotFound, "見つかりません（ランチャーには出ません）", "Not found (not shown in the launcher)"},
    {DashboardText::dockOverLimit, "上限を超えているため、ランチャーには出ません", "Over the limit, so not shown in the launcher"},
    {DashboardText::addTop, "上位をドックに入れる", "Add Top Items to Dock"},
    {DashboardText::dockFull, "ドックはいっぱいです（%1個）。", "The Dock is full (%1)."},
    {DashboardText::kindApplication, "アプリ", "Applications"},
    {DashboardText::kindWebsite, "Webサイト", "Websites"},
    {DashboardText::kindCommand, "コマンド", "Commands"},
    {DashboardText::kindScheduling, "予定・メモ", "Calendar & Notes"},
    {DashboardText::historySaving, "保存設定", "Recording"},
    {DashboardText::historySwitch, "実行した文章を履歴に保存", "Keep what I run in the history"},
    {DashboardText::historyRetention, "保持期間", "Keep For"},
    {DashboardText::historyRetentionDays, "%1日", "%1 days"},
    {DashboardText::historySecretsNote, "パスワード・APIキー・秘密鍵らしい文章は、見分けられたものだけ保存しません。短いパスワードなどは見分けられないことがあるので、履歴に残したくない場合はオフにしてください。", "Text that looks like a password, API key or private key is not kept when it can be recognised. Short passwords may not be, so turn this off if nothing should be kept."},
    {DashboardText::historyDashboardNote, "ダッシュボードの集計（いつ・何を開いたか）も、この保存設定と保持期間に従います。", "The dashboard’s figures (what was opened, and when) follow this setting and period too."},
    {DashboardText::historyRecent, "最近の履歴（%1件）", "Recent (%1)"},
    {DashboardText::historyEmptyTitle, "履歴はまだありません", "No History Yet"},
    {DashboardText::historyEmptyDetail, "ランチャーで候補を実行するとここに残ります。", "Runs from the launcher appear here."},
    {DashboardText::historyCopy, "コピー", "Copy"},
    {DashboardText::historyCopyHelp, "文章をコピー", "Copy Text"},
    {DashboardText::historyClear, "履歴をすべて消去", "Clear All History"},
    {DashboardText::historyClearQuestion, "実行履歴をすべて消去しますか？", "Clear all activity history?"},
    {DashboardText::historyClearDetail, "ダッシュボードの7日・30日・90日の集計も消えます。", "The dashboard’s 7-, 30- and 90-day figures are cleared too."},
    {DashboardText::historyClearConfirm, "すべて消去", "Clear All"},
    {DashboardText::historyClearCancel, "キャンセル", "Cancel"},
    {DashboardText::cardTitle, "あなたのQuorlin", "Your Quorlin"},
    {DashboardText::cardMostUsed, "よく使ったもの", "Most Used"},
    {DashboardText::cardCalls, "回の呼び出し", "launcher calls"},
    {DashboardText::cardApplications, "よく開いたアプリ", "MOST OPENED APPS"},
    {DashboardText::cardWebsites, "よく開いたWebサイト", "MOST VISITED WEBSITES"},
    {DashboardText::cardCommands, "よく使ったコマンド", "MOST USED COMMANDS"},
    {DashboardText::cardCount, "%1回", "%1×"},
    {DashboardText::cardFooter, "このMacの中だけで集計しました", "Counted on this computer only"},
    {DashboardText::sheetTitle, "シェア用カード", "Share Card"},
    {DashboardText::sheetSubtitle, "画像として保存・コピーできます。画像はこのMacの中で作り、どこにも送りません。", "Save or copy it as an image. The image is made on this computer and sent nowhere."},
    {DashboardText::hideSites, "サイト名を隠す", "Hide site names"},
    {DashboardText::hideCommands, "コマンド名を隠す", "Hide command names"},
    {DashboardText::hideCounts, "回数を隠す", "Hide counts"},
    {DashboardText::savePNG, "画像を保存…", "Save Image…"},
    {DashboardText::copyPNG, "コピー", "Copy"},
    {DashboardText::close, "閉じる", "Close"},
    {DashboardText::saved, "画像を保存しました。", "Image saved."},
    {DashboardText::copied, "画像をコピーしました。", "Image copied."},
    {DashboardText::copyFailed, "画像を作れませんでした。", "Couldn’t create the image."},
    {DashboardText::renderFailed, "画像を作れませんでした。", "Couldn’t create the image."},
    {DashboardText::retentionNoteOneDay, "実行履歴の保持期間が%1日のため、それより前は集計に含まれません。", "Activity history is kept for %1 day, so earlier use is not included."},
    {DashboardText::historyRetentionOneDay, "%1日", "%1 day"},
};
// clang-format on
static_assert(std::size(kDashboardTexts) == std::size_t(DashboardText::historyRetentionOneDay) + 1);

// A count of days whose English says "day" for one: the key of that form.
DashboardText dashboardCountedForm(DashboardText key, const QStringList& arguments)
{
    // The comparison is on text, so only exactly "1" counts as one day. QStringList::value(0)
    // gives an empty string for an empty list, so a lookup without arguments keeps its key instead
    // of reading out of range.
    if (arguments.value(0) != QLatin1String("1")) {
        return key;
    }
    // The language plays no part here. Both forms have the same Japanese wording, so the swap
    // shows only in English: historyRetentionDays with "1" gives "1 day", and with "30" it stays
    // "30 days". Another text that needs a singular takes a case here as well as a key and a row
    // of its own.
    switch (key) {
    case DashboardText::retentionNote:
        return DashboardText::retentionNoteOneDay;
    case DashboardText::historyRetentionDays:
        return DashboardText::historyRetentionOneDay;
    // Other keys keep their row even when their first argument is "1". callCount, for instance,
    // has the plain English text "%1", which reads the same for one call as for many.
    default:
        return key;
    }
}

// The first index is the language, 0 for Japanese and 1 for English; the second is the day, from 0
// for Monday to 6 for Sunday. Both rows must keep the same order of days, since one row number is
// used for either language.
constexpr const char* kWeekdays[2][7] = {{"月", "火", "水", "木", "金", "土", "日"},
                                         {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}};

} // namespace

// The table is local to this source file, so this function is how code elsewhere can have its
// order checked. It compares positions only and says nothing about the wording.
bool dashboardTextTableIsInKeyOrder()
{
    return TextTable::isInKeyOrder(kDashboardTexts);
}

QString dashboardText(DashboardText key, AppLanguage language, const QStringList& arguments)
{
    // The arguments are passed on unchanged after the key is settled, so the one-day form still
    // receives the "1" that selected it. They arrive as finished text: any grouping of digits or
    // choice of number style has to be done before the call.
    return tableText(kDashboardTexts, dashboardCountedForm(key, arguments), language, arguments);
}

// Gives a short name without the Japanese suffix, because the sentences that hold a weekday write
// it themselves. With "月" and "9", busiestValue reads "月曜 · 9時台"; with "Mon" and "9" it reads "Mon
// · 9:00".
QString weekdayName(int row, AppLanguage language)
{
    // Rows count from 0, whereas QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday, so
    // such a number has to be lowered by one first. Row 6 is Sunday; 7 or -1 gives an empty string
    // rather than a read outside the array.
    if (row < 0 || row > 6) {
        return {};
    }
    // English takes the second row and every other language value the first. The names are stored
    // as UTF-8 bytes, so they are decoded as such.
    return QString::fromUtf8(kWeekdays[language == AppLanguage::english ? 1 : 0][row]);
}
