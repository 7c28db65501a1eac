/*
 * Holds the wording of the dock's interface in Japanese and English, one row per key, and hands
 * out a single text on request. dockText passes the whole table to the shared tableText lookup
 * together with the key, the language and the arguments for the placeholders. Two checks tie the
 * table to the DockText enum: a compile-time one on the number of rows and
 * dockTextTableIsInKeyOrder on their order. The table is constant and the functions here keep no
 * state, so calls need no setup or order. A new text needs its key in the enum and its row at the
 * same position here.
 */
#include "Views/Dock/DockText.h"

#include "Models/TextTable.h"

namespace {

using DockEntry = TextEntry<DockText>;

// clang-format off
constexpr DockEntry kDockTexts[] = {
    {DockText::pinned, "%1件をピン留めしました。", "Pinned %1."},
    {DockText::alreadyPinned, "%1件はピン留め済みです。", "%1 already pinned."},
    {DockText::pinUnsupported, "コマンドはピン留めできません（ドックには入れられます）。", "Commands can’t be pinned; add them to the Dock instead."},
    {DockText::switchedToManual, "ドックを自動の中身から「手動」に切り替えました。", "The Dock switched to Manual, starting from the automatic items."},
    {DockText::added, "%1件をドックに追加しました。", "Added %1 to the Dock."},
    {DockText::alreadyThere, "%1件はすでに入っています。", "%1 already there."},
    {DockText::overLimit, "上限（%2個）のため%1件は追加できませんでした。", "%1 not added: the Dock holds up to %2."},
    {DockText::saveFailed, "ドックを保存できませんでした（%1）。変更は終了するまでのあいだだけ使われます。", "The Dock could not be saved (%1). The change lasts only until Quorlin quits."},
    {DockText::addToDock, "ドックに追加", "Add to Dock"},
    {DockText::pin, "ピン留め", "Pin"},
    {DockText::selectedCount, "%1件を選択中", "%1 selected"},
    {DockText::clearSelection, "選択を解除", "Clear Selection"},
    {DockText::deselectHelp, "選択を外す", "Deselect"},
    {DockText::selectHelp, "まとめて操作するために選ぶ", "Select for actions on several items"},
    {DockText::selectedValue, "選択中", "Selected"},
    {DockText::unselectedValue, "未選択", "Not selected"},
    {DockText::kindApplication, "アプリ", "App"},
    {DockText::kindWebsite, "Webサイト", "Website"},
    {DockText::kindCommand, "コマンド", "Command"},
    {DockText::kindScheduling, "予定・メモ", "Schedule & Notes"},
    {DockText::pickerSubtitle, "アプリ・Webサイト・コマンドから選びます。よく使うものが上に並びます。", "Choose apps, websites and commands. The ones you use most come first."},
    {DockText::pickerSearch, "名前で探す", "Search by name"},
    {DockText::pickerKind, "種類", "Kind"},
    {DockText::pickerAll, "すべて", "All"},
    {DockText::pickerAdded, "追加済み", "Added"},
    {DockText::pickerAdd, "追加", "Add"},
    {DockText::pickerCount, "%1件を選択中 · あと%2個入ります", "%1 selected · room for %2 more"},
    {DockText::pickerOverLimit, "上限（%1個）のため、あと%2個まで追加できます。", "The Dock holds up to %1. You can add %2 more."},
    {DockText::close, "閉じる", "Close"},
    {DockText::pageTitle, "Quorlin Dock", nullptr},
    {DockText::pageIntro, "ランチャーの一番下に並ぶ、よく使うものの棚です。クリックか⌘1〜⌘9（先頭の9個）で開けます。", "A shelf of the things you use most, along the bottom of the launcher. Click an item or press ⌘1–⌘9 (the first nine) to open it."},
    {DockText::arrangement, "並べ方", "Arrangement"},
    {DockText::manual, "手動", "Manual"},
    {DockText::automatic, "自動", "Automatic"},
    {DockText::capacity, "上限 %1個", "Up to %1"},
    {DockText::automaticCount, "入れる個数", "Number of items"},
    {DockText::countValue, "%1個", "%1"},
    {DockText::automaticCaption, "直近30日によく開いたアプリ・Webサイト・コマンドを、多い順に入れます。記録が少ないときは、これまでの累計で補います。使った記録が変わると少し後に並びを更新します（ランチャーを開くたびに計算はしません）。", "Fills the Dock with the apps, websites and commands you opened most in the last 30 days, most used first. When there is little to go on, all-time use fills the rest. The order updates shortly after your usage changes (not every time the launcher opens)."},
    {DockText::chooseAndAdd, "選んで追加…", "Choose…"},
    {DockText::topUsed, "よく使う上位", "Most used: top"},
    {DockText::addTop, "を追加", "Add"},
    {DockText::manualCaption, "ドラッグで並べ替えます。⌘1〜⌘9は上から順に割り当て、10個目からはクリックで開きます。", "Drag to reorder. ⌘1–⌘9 go to the first nine from the top; from the tenth on, click to open."},
    {DockText::emptyTitle, "ドックは空です", "The Dock is empty"},
    {DockText::emptyDetail, "「選んで追加…」か「よく使う上位を追加」で並べます。アプリ・Webサイトの一覧やダッシュボードからも追加できます。", "Fill it with “Choose…” or “Most used: top … Add”. You can also add items from the app and website lists and from the dashboard."},
    {DockText::missingNotice, "見つからない項目が%1件あります。削除したアプリ・Webサイト・コマンドは、ランチャーには出ません。", "Items that can’t be found: %1. Deleted apps, websites and commands don’t appear in the launcher."},
    {DockText::notFound, "見つかりません", "Not found"},
    {DockText::missingCaption, "削除されたか、見つからない項目です。ランチャーには出ません。", "Deleted or missing. It doesn’t appear in the launcher."},
    {DockText::keptAsideNotice, "今のWebサイトの一覧にない項目が%1件あります。元の一覧は同じフォルダに残しています。", "Websites not in the current list: %1. Your earlier list is kept in the same folder."},
    {DockText::keptAsideTitle, "今の一覧にありません", "Not in the current list"},
    {DockText::keptAsideCaption, "元の一覧は同じフォルダに残しています。ランチャーには出ません。", "Your earlier list of websites is kept in the same folder. It doesn’t appear in the launcher."},
    {DockText::removeHelp, "ドックから外す", "Remove from Dock"},
    {DockText::removeAccessible, "%1をドックから外す", "Remove %1 from the Dock"},
    {DockText::noUsageTitle, "まだ記録がありません", "No usage yet"},
    {DockText::noUsageDetail, "ランチャーからアプリやWebサイト、コマンドを開くと、よく使う順にここへ並びます。", "Open apps, websites and commands from the launcher, and the ones you use most line up here."},
    {DockText::previewHeading, "ランチャーに出る並び（よく使う順）", "What the launcher shows (most used first)"},
    {DockText::previewShort, "使った記録のある項目が%1件のため、%1個だけ並びます。", "Items with usage: %1, so the Dock shows only those %1."},
    {DockText::save, "保存", "Save"},
    {DockText::removeAll, "すべて外す", "Remove All"},
    {DockText::revert, "元に戻す", "Revert"},
    {DockText::saved, "保存しました。ランチャーのドックに反映しました。", "Saved. The launcher Dock is updated."},
    {DockText::nothingToAdd, "使った記録から足せる項目はありません。", "Nothing new to add from your usage."},
    {DockText::addedToList, "%1件をリストに追加しました（未保存）。「保存」でドックに反映します。", "Added %1 to the list (not saved yet). Save to update the Dock."},
    {DockText::leaveTitle, "ドックの変更を保存しますか？", "Save your changes to the Dock?"},
    {DockText::leaveDetail, "保存しないと、このページを離れたときに変更は失われます。", "If you don’t save, your changes are lost when you leave this page."},
    {DockText::dontSave, "保存しない", "Don’t Save"},
    {DockText::cancel, "キャンセル", "Cancel"},
    {DockText::dockBar, "ドック", "Dock"},
    {DockText::settingsButton, "設定", "Settings"},
    {DockText::dockButtonHelp, "%1（⌘%2）", "%1 (⌘%2)"},
};
// clang-format on

static_assert(std::size(kDockTexts) == std::size_t(DockText::dockButtonHelp) + 1);

} // namespace

// Exposes the order check to callers outside, which cannot reach kDockTexts themselves because it
// sits in an unnamed namespace. It has to be called to have any effect, whereas the row count is
// checked at every build. That count is measured against dockButtonHelp, so dockButtonHelp must
// stay the last key: a key added after it without a row would still pass the count.
bool dockTextTableIsInKeyOrder()
{
    // Covers what the count cannot see. If the rows for save and removeAll changed places, the
    // table would have as many rows as before and the static_assert would still hold, though both
    // rows would be out of step with the enum.
    return TextTable::isInKeyOrder(kDockTexts);
}

// Arguments go by placeholder number, not by where the placeholder stands in a sentence, since the
// two languages may order them differently. For overLimit, %1 is the number left out and %2 the
// limit, so "3" and "20" give "3 not added: the Dock holds up to 20." pickerOverLimit has it the
// other way round, with the limit as %1 and the remaining room as %2. previewShort uses %1 twice
// and needs it only once in the list.
QString dockText(DockText key, AppLanguage language, const QStringList& arguments)
{
    // Limits reach the texts as arguments, but the nine shortcuts and the 30-day span are written
    // into the rows, so a change to either means editing both languages. Texts without
    // placeholders, such as save, work with the default empty list.
    return tableText(kDockTexts, key, language, arguments);
}
