/*
 * Pairs each action key with a Japanese and an English wording in one constant table and answers
 * lookups from it. text() hands the table, key, language and arguments to the shared tableText
 * helper, while isInKeyOrder() runs the order check over the same table. The table is local to
 * this file, so callers get a wording only through text().
 */
#include "Models/LauncherActionText.h"

#include "Models/TextTable.h"

namespace {
using Action = LauncherActionText;
// Rows follow the order in which the enum declares its keys, so a new key needs its row at the
// matching position. %1 stands for the application being quit or restarted; keep it in both
// wordings of a row, or one language loses the name.
constexpr TextEntry<LauncherActionText> kLauncherActionTexts[] = {
    {Action::calendarTextUnreadable, "予定の内容を読み取れませんでした。日付やタイトルを確認してください。",
     "Couldn’t read the event. Check the date and the title."},
    {Action::quitRequested, "%1に終了を頼みました", "Asked %1 to quit"},
    {Action::quitFailed, "%1を終了できませんでした", "Couldn’t quit %1"},
    {Action::restarting, "%1を再起動しています…", "Restarting %1…"},
    {Action::restarted, "%1を再起動しました", "Restarted %1"},
    {Action::restartFailed,
     "%1が終了しなかったため、再起動しませんでした（保存の確認でキャンセルした場合など）",
     "%1 didn’t quit, so it wasn’t restarted"},
    {Action::relaySecretTitle, "秘密情報の可能性があります。外部アプリへ渡しますか？",
     "This may contain a secret. Hand it to another app?"},
    {Action::relaySecretDetail, "パスワード、APIキー、秘密鍵などが含まれていないか確認してください。",
     "Check that it holds no password, API key or private key."},
    {Action::relayPermissionMissing,
     "文章をコピーしました。設定 ＞ 基本 ＞ 他のアプリへのキー操作 で権限を確認できます",
     "Text copied. Check the permission in Settings > General > Keys to Other Apps"},
    {Action::relayPasteInField, "文章をコピーしました。送り先の入力欄をクリックして貼り付けてください。",
     "Text copied. Click the destination’s input field and paste."},
    {Action::relayPasteYourself, "送り先を開き、文章をコピーしました。入力欄でCommand＋Vを押してください。",
     "Opened the destination and copied the text. Press Ctrl+V in its input field."},
    // A reminder's or event's link is kept as written in the calendar folder: a password there would
    // lie in the clear, so the link is refused for that reason, said as such.
    {Action::linkedURLWithCredentials, "関連リンクにユーザー名やパスワードを含めないでください。",
     "Leave the user name and password out of the related link."},
};
} // namespace

namespace LauncherActionTexts {

QString text(LauncherActionText key, AppLanguage language, const QStringList& arguments)
{
    return tableText(kLauncherActionTexts, key, language, arguments);
}

bool isInKeyOrder()
{
    return TextTable::isInKeyOrder(kLauncherActionTexts);
}

} // namespace LauncherActionTexts
