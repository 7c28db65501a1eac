/*
 * Supplies the wording of the scheduling settings page in Japanese and English. A caller passes a
 * key, a language and any values to insert, and the one public function hands these to the shared
 * table lookup together with the table private to this file. Everything is constant data, so the
 * lookup has no state to prepare and calls can come in any order. A compile-time check ties the
 * number of rows to the key enumeration.
 */
#include "Views/Scheduling/SchedulingSettingsText.h"

#include "Models/TextTable.h"

namespace {
// Each row holds a key, the Japanese text and the English text. Both texts of a row must carry the
// same placeholders, since one argument list serves either language: minutes with "30" reads "30分"
// or "30 min", and skippedDefault needs two values, %1 for the word and %2 for what already uses
// it. Long texts are split into adjacent literals, which the compiler joins with nothing in
// between, so an English text needs its space written at the split, as in "from the " before
// "launcher."
constexpr TextEntry<SchedulingSettingsText> kSchedulingSettingsTexts[] = {
    {SchedulingSettingsText::pageTitle, "予定・メモ", "Calendar & Notes"},
    {SchedulingSettingsText::pageSubtitle,
     "カレンダー・リマインダー・Appleメモの登録先と既定値、ランチャーから呼び出す語をまとめて設定します。",
     "Choose where events, reminders and notes go, their defaults, and the words that call them from the "
     "launcher."},
    {SchedulingSettingsText::calendarGroup, "カレンダー", "Calendar"},
    {SchedulingSettingsText::reminderGroup, "リマインダー", "Reminders"},
    {SchedulingSettingsText::notesGroup, "Appleメモ", "Notes"},
    {SchedulingSettingsText::save, "保存", "Save"},
    {SchedulingSettingsText::reset, "初期値に戻す", "Restore Defaults"},
    {SchedulingSettingsText::saved, "保存しました。", "Saved."},
    {SchedulingSettingsText::resetDone, "初期値に戻しました。「保存」を押すと反映されます。",
     "Defaults restored. Press Save to apply them."},
    {SchedulingSettingsText::permission, "権限", "Permission"},
    {SchedulingSettingsText::calendarDestination, "予定の登録先", "Events go to"},
    {SchedulingSettingsText::loadCalendars, "カレンダーを読み込む", "Load Calendars"},
    {SchedulingSettingsText::reminderDestination, "リマインダーの登録先", "Reminders go to"},
    {SchedulingSettingsText::loadLists, "リストを読み込む", "Load Lists"},
    {SchedulingSettingsText::loadHint, "「読み込む」を押すと、このMacのカレンダー（リスト）から選べます。",
     "Press Load to choose from this computer's calendars (lists)."},
    {SchedulingSettingsText::missingSaved,
     "保存している登録先「%1」が見つかりません。登録するときは既定の登録先に入れて、結果をお知らせします。",
     "The saved destination “%1” was not found. New items go to the default destination, and you will be "
     "told."},
    {SchedulingSettingsText::notFoundSuffix, "%1（見つかりません）", "%1 (not found)"},
    {SchedulingSettingsText::systemDefault, "システムのデフォルト", "System default"},
    {SchedulingSettingsText::systemDefaultNamed, "システムのデフォルト（%1）", "System default (%1)"},
    {SchedulingSettingsText::defaultLength, "既定の長さ", "Default length"},
    {SchedulingSettingsText::minutes, "%1分", "%1 min"},
    {SchedulingSettingsText::calendarAllDay, "時刻を書かなかった予定は終日にする",
     "Events typed without a time are all-day"},
    {SchedulingSettingsText::calendarFolder, "カレンダーの保存フォルダ", "Calendar folder"},
    {SchedulingSettingsText::calendarFolderPlaceholder, "空欄：データフォルダの Calendars",
     "Empty: Calendars in the data folder"},
    {SchedulingSettingsText::chooseFolder, "選ぶ…", "Choose…"},
    {SchedulingSettingsText::calendarFolderCaption,
     "khal・todoman・vdirsyncer と同じ形式のフォルダです。変更は次の起動から使われます。",
     "A folder in the layout khal, todoman and vdirsyncer use. A change takes effect at the next start."},
    {SchedulingSettingsText::calendarFolderRelative,
     "カレンダーの保存フォルダは「/」か「~/」で始まるパスで入力してください。",
     "Enter the calendar folder as a path that starts with “/” or “~/”."},
    {SchedulingSettingsText::reminderDueToday, "日時を書かなかったときは今日を期限にする",
     "Without a date, reminders are due today"},
    {SchedulingSettingsText::reminderAllDay, "日時を書かなかったときは終日にする",
     "Without a time, reminders are all-day"},
    {SchedulingSettingsText::reminderTime, "時刻を指定するときの既定の時刻",
     "Default time when a time is needed"},
    {SchedulingSettingsText::reminderAlert, "時刻付きのリマインダーは、その時刻に通知する",
     "Alert at the time of timed reminders"},
    {SchedulingSettingsText::notesAccount, "保存先アカウント", "Account"},
    {SchedulingSettingsText::notesAccountPlaceholder, "アカウント（例：iCloud）",
     "Account (for example iCloud)"},
    {SchedulingSettingsText::chooseAccount, "候補から選ぶ", "Choose"},
    {SchedulingSettingsText::loadAccounts, "アカウントを読み込む", "Load Accounts"},
    {SchedulingSettingsText::notesFolder, "保存先フォルダ", "Folder"},
    {SchedulingSettingsText::notesFolderPlaceholder, "保存先フォルダ名", "Folder name"},
    {SchedulingSettingsText::notesFolderCaption, "フォルダが無ければ、最初の保存のときに作ります。",
     "A missing folder is made at the first save."},
    {SchedulingSettingsText::noAccounts, "メモのアカウントが見つかりませんでした。",
     "No notes accounts were found."},
    {SchedulingSettingsText::noteWordsCaption,
     "メモの呼び出し語は、コマンド「Appleメモへ保存」のキーワードと同じものです。どちらで変えても反映されます"
     "。",
     "The note call words are the keywords of the command “Appleメモへ保存”; a change in either place shows "
     "in both."},
    {SchedulingSettingsText::callWords, "呼び出し語", "Call words"},
    {SchedulingSettingsText::noWords, "（なし）", "(none)"},
    {SchedulingSettingsText::removeWord, "「%1」を外す", "Remove “%1”"},
    {SchedulingSettingsText::addWordPlaceholder, "語を追加", "Add a word"},
    {SchedulingSettingsText::addWord, "追加", "Add"},
    {SchedulingSettingsText::skippedDefault,
     "既定の「%1」は%2と重なるため入れていません。そちらを変えてから追加できます。",
     "The default “%1” is left out because %2 uses it. Change that first to add it."},
    {SchedulingSettingsText::example,
     "例：「%1」。語のあとに空白を入れて使います（空白が無いときはアプリ検索のまま）。",
     "Example: “%1”. Type a space after the word (without one, the launcher searches as usual)."},
    {SchedulingSettingsText::calendarExample, "c 明日10時 会議", "c 10:00 team meeting"},
    {SchedulingSettingsText::reminderExample, "r 明日10時 請求書", "r 10:00 send the invoice"},
    {SchedulingSettingsText::noteExample, "n 買うもの 牛乳", "n shopping: milk"},
};
// Stops the build when a row is added or dropped without the enumeration following. The table has
// 50 rows, so noteExample must have the value 49. This relies on noteExample staying the last key:
// one added after it would leave the sum unchanged and go unnoticed. Only the count is compared,
// so two swapped rows, or one key listed twice in place of another, still pass. When a new last
// key is added, name it here.
static_assert(std::size(kSchedulingSettingsTexts) == std::size_t(SchedulingSettingsText::noteExample) + 1);
} // namespace

// Texts without a placeholder need no arguments. For the others the position in the list matters:
// skippedDefault expects the left-out word first and its current user second. Texts can be nested
// by passing one as the argument of another: calendarExample inside example gives, in English,
// Example: “c 10:00 team meeting” followed by the hint about the space.
QString schedulingSettingsText(SchedulingSettingsText key, AppLanguage language, const QStringList& arguments)
{
    // The table is passed as a whole array, so its length travels with its type and rows can be
    // added without touching this call.
    return tableText(kSchedulingSettingsTexts, key, language, arguments);
}
