/*
 * Holds the fixed failure sentences in Japanese and English and builds two-language reasons from
 * them. reason() splits its arguments into one list per language, fills each form of the sentence
 * from its own list and returns the pair, so a finished reason can itself be an argument of
 * another. then() joins two finished reasons. The table is constant, and the language to show is
 * picked only later, when a caller asks the result for its text.
 */
#include "Models/FailureReason.h"

#include "Models/TextTable.h"

namespace {

using Key = FailureText;

// clang-format off
constexpr TextEntry<Key> kFailureTexts[] = {
    {Key::stepFileMissing, "ファイルが見つかりません。", "The file wasn’t found."},
    {Key::stepNotOpened, "開けませんでした。", "Couldn’t open it."},
    {Key::stepNotWritten, "書き込めませんでした。", "Couldn’t write it."},
    {Key::stepKeysUnsupported, "この環境ではキー操作を送れません。", "Keys can’t be sent on this desktop."},
    {Key::stepScriptFailed, "スクリプトが失敗を返して終了しました。", "The script ended with a failure."},
    {Key::stepScriptTimedOut, "制限時間内に終わらなかったため、スクリプトを止めました。",
     "The script was stopped because it didn’t finish in time."},
    {Key::stepScriptNotStarted, "スクリプトを起動できませんでした。ファイルと実行の権限を確認してください。",
     "The script couldn’t be started (%1)."},
    {Key::stepKeyNotOnLayout, "このキーは今のキーボード配列では送れません。",
     "This key can’t be sent with the current keyboard layout."},
    {Key::stepOwnWindowFocused, "Quorlinのウインドウが前面にあったため、キー操作を送りませんでした。",
     "Keys weren’t sent because a Quorlin window was in front."},
    {Key::stepBuiltInFailed, "「%1」を実行できませんでした。", "Couldn’t run “%1”."},
    {Key::stepPressKeys, "%1を押す", "Press %1"},
    {Key::stepWaitSeconds, "%1秒待つ", "Wait %1 s"},
    {Key::stepCopyForPaste, "貼り付ける文章をコピー", "Copy the Text to Paste"},
    {Key::runStoppedAtStep, "%1番目「%2」で停止しました。%3", "Stopped at step %1, “%2”. %3"},
    {Key::runNeedsKeyPermission,
     "キー操作を含むコマンドには権限が必要です。入力文はコピーしました。Quorlin設定の「設定 ＞ 基本 ＞ "
     "他のアプリへのキー操作」を開いてください。",
     "Commands that press keys need permission. Your text was copied. Open “Settings > General > Keys to "
     "Other Apps” in Quorlin’s settings."},
    {Key::runAlreadyRunning, "別のコマンドを実行中です。完了してからもう一度実行してください。",
     "Another command is running. Run this one again when it has finished."},
    {Key::runCancelled, "コマンドの実行を取り消しました。", "The command run was cancelled."},
    {Key::restartBundleUnconfirmed, "Quorlinのアプリ本体を確認できませんでした（%1）。",
     "Couldn’t find Quorlin’s program (%1)."},
    {Key::restartRelaunchFailed, "Quorlinを開き直せませんでした。%1", "Couldn’t start Quorlin again. %1"},
    {Key::restartHelperNotStarted, "%1を起動できませんでした（%2）。", "%1 couldn’t be started (%2)."},
    {Key::notesSaveFailed, "Appleメモへ保存できませんでした。%1", "Couldn’t save to Notes. %1"},
    {Key::notesAccountNameUnusable, "アカウント名「%1」はフォルダ名に使えません。",
     "The account name “%1” can’t be used as a folder name."},
    {Key::notesFolderNameUnusable, "フォルダ名「%1」は使えません。", "The folder name “%1” can’t be used."},
    {Key::notesFolderNotCreated, "メモのフォルダを作れませんでした（%1）。", "Couldn’t create the notes folder (%1)."},
    {Key::notesFolderOutside, "メモのフォルダ「%1」がメモの保存場所の外を指しています。",
     "The notes folder “%1” points outside the notes location."},
    {Key::notesNotWritten, "メモを書き込めませんでした（%1）。", "Couldn’t write the note (%1)."},
    {Key::notesTooManySameTitle, "同じ時刻の同じ題名のメモが多すぎます。",
     "There are too many notes with the same title at the same time."},
    {Key::notionTokenMissing, "Notion連携トークンが未設定です。設定の「連携・登録先」で登録してください。",
     "No Notion token is set. Add one in Settings under “Connections”."},
    {Key::notionInvalidIdentifier, "NotionのページまたはデータベースIDが正しくありません。",
     "The Notion page or database ID isn’t valid."},
    {Key::notionRejected, "Notionへ記録できませんでした。%1", "Couldn’t save to Notion. %1"},
    {Key::notionCheckSharing, "Notion側の共有設定とIDを確認してください。",
     "Check the sharing settings and the ID in Notion."},
    {Key::notionTimedOut, "Notionから時間内に応答がありませんでした。", "Notion didn’t answer in time."},
    {Key::notionUnreachable, "Notionに接続できませんでした。ネットワークの接続を確認してください。",
     "Couldn’t reach Notion (%1)."},
    {Key::relayApplicationMissing, "実行先アプリが見つかりません: %1", "The application wasn’t found: %1"},
    {Key::relayDefaultBrowser, "既定のブラウザ", "the default browser"},
    {Key::relayInvalidDestination, "送り先のWeb URLが正しくありません。", "The destination’s web URL isn’t valid."},
    {Key::callWordTakenByTarget, "「%1」はすでに%2の呼び出し語です。", "“%1” is already the call word for %2."},
    {Key::callWordUsedBy, "「%1」は%2で使われています。別の語にしてください。",
     "“%1” is used by %2. Choose another word."},
    {Key::callWordOwnerCommand, "コマンド「%1」", "the command “%1”"},
    {Key::callWordOwnerWebsite, "Webサイト「%1」の別名", "an alias of the website “%1”"},
    {Key::callWordOwnerApplication, "アプリ「%1」の別名", "an alias of the application “%1”"},
    {Key::callWordOwnerQuickCommand, "クイック操作「%1」", "the quick command “%1”"},
    {Key::callWordTargetReminders, "リマインダー", "Reminders"},
    {Key::callWordTargetCalendar, "カレンダー", "Calendar"},
    {Key::callWordTargetNote, "メモ", "Notes"},
    {Key::schedulingTargetList, "リスト", "list"},
    {Key::schedulingTargetCalendar, "カレンダー", "calendar"},
    {Key::schedulingAccessDenied, "%1へのアクセスが許可されていません", "Access to %1 Isn’t Allowed"},
    {Key::schedulingNoWritableList, "登録できるリストがありません", "No List to Add To"},
    {Key::schedulingNoWritableCalendar, "登録できるカレンダーがありません", "No Calendar to Add To"},
    {Key::schedulingSaveFailed, "%1へ登録できませんでした", "Couldn’t Add to %1"},
    {Key::schedulingCreateWritableList,
     "リマインダーAppで書き込めるリストを作るか、iCloudのリマインダーを有効にしてください。",
     "Create a list that can be written to, or turn on the account that holds your reminders."},
    {Key::schedulingCreateWritableCalendar,
     "カレンダーAppで書き込めるカレンダーを作るか、アカウントを有効にしてください。",
     "Create a calendar that can be written to, or turn on the account that holds your calendars."},
    {Key::schedulingStoreRefused, "macOSが保存を受け付けませんでした（%1）。時間をおいてもう一度お試しください。",
     "The calendar store didn’t accept the save (%1). Try again in a while."},
    {Key::schedulingTargetMissing, "登録先が見つかりません。設定の「予定・メモ」で登録先を選び直してください。",
     "The destination wasn’t found. Choose it again in Settings under “Calendar & Notes”."},
    {Key::schedulingDateRefused, "日時の指定をmacOSが受け付けませんでした。日付を確認してください。",
     "The date and time weren’t accepted. Check the date."},
    {Key::schedulingTargetReadOnly, "選んだ登録先は書き込みできません。別のカレンダー（リスト）を選んでください。",
     "The chosen destination can’t be written to. Choose another calendar or list."},
    {Key::schedulingCheckStartEnd, "開始と終了の日時を確認してください。終了は開始より後にしてください。",
     "Check the start and the end. The end must be after the start."},
    {Key::schedulingSavedElsewhere,
     "保存していた%1「%2」が見つからないため、「%3」に登録しました。設定の「予定・メモ」で登録先を選び直せます。",
     "The saved %1 “%2” wasn’t found, so this was added to “%3”. You can choose again in Settings under "
     "“Calendar & Notes”."},
    {Key::schedulingDefaultNotWritable, "既定の%1に書き込めないため、「%2」に登録しました。",
     "The default %1 can’t be written to, so this was added to “%2”."},
    {Key::schedulingAddOnlyDefault,
     "カレンダーが「追加のみ」の許可のため、選んだカレンダーではなく既定のカレンダーに登録しました。",
     "Calendar access is add-only, so the event was added to the default calendar, not the one you chose."},
};
// clang-format on

} // namespace

// Joins the two languages separately and returns a new reason; neither operand changes. With
// “Couldn’t open it.” and “Check the date.” the English becomes “Couldn’t open it. Check the
// date.”, while the Japanese sentences meet directly after the full stop “。”.
FailureReason FailureReason::then(const FailureReason& next) const
{
    const auto join = [](const QString& first, const QString& second, bool spaced) {
        // With one side empty the other is returned as it is, so no stray space appears at either
        // end. This is decided per language: a reason with only a Japanese form still joins
        // correctly in both.
        if (first.isEmpty() || second.isEmpty()) {
            return first + second;
        }
        return spaced ? first + QLatin1Char(' ') + second : first + second;
    };
    // The order matters: the two-string constructor takes Japanese first, and only the English
    // join asks for the space.
    return {join(m_japanese, next.m_japanese, false), join(m_english, next.m_english, true)};
}

namespace FailureTexts {

// Looks up the sentence for the key and fills its numbered places in both languages. For example,
// notionRejected with the reason notionCheckSharing as its argument gives “Couldn’t save to
// Notion. Check the sharing settings and the ID in Notion.” in English, and the Japanese sentence
// carries the Japanese form of the same advice.
FailureReason reason(FailureText key, std::initializer_list<FailureReason> arguments)
{
    // Two parallel lists, because an argument may read differently in each language. A plain
    // string, such as a step number, converts to a reason that is the same in both.
    QStringList japanese;
    QStringList english;
    // Each pass appends to both lists, so %1, %2 and %3 mean the same argument in either language
    // even where the sentences place them differently.
    for (const FailureReason& argument : arguments) {
        japanese.append(argument.japanese());
        english.append(argument.english());
    }
    // Only the English form is trimmed. Its sentences put a space before a closing %1 or %3, as in
    // “Couldn’t save to Notes. %1”, whereas the Japanese ones put the place right after “。”.
    // Trimming also removes white space at the start of the English result.
    return {tableText(kFailureTexts, key, AppLanguage::japanese, japanese),
            tableText(kFailureTexts, key, AppLanguage::english, english)
                .trimmed()}; // an empty last argument leaves no space
}

// Reports whether the rows of the table follow the order of the FailureText enum. A new key
// therefore belongs at the same position in both lists.
bool isInKeyOrder()
{
    return TextTable::isInKeyOrder(kFailureTexts);
}

} // namespace FailureTexts
