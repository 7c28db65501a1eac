/*
 * Holds the Japanese and English messages for command errors and looks them up by key. The key's
 * number serves as the index into the table, after which the language is picked and the
 * placeholders are filled. The rows therefore have to follow the order of the enum in the header,
 * and a new key needs its row at the same position. A row out of place yields an empty message
 * instead of another error's text, because the lookup compares the row's own key with the one
 * asked for.
 */
#include "Models/WorkflowErrorText.h"

#include "Models/TextTable.h"

namespace WorkflowErrorTexts {

namespace {

using Key = WorkflowErrorText;

// clang-format off
constexpr TextEntry<Key> kTexts[] = {
    {Key::storeOrderNotKept, "コマンドは保存しましたが、並び順を保存できませんでした: %1",
     "The command was saved, but its place in the list couldn’t be saved: %1"},
    {Key::storeNotDeleted, "コマンドのファイルを削除できませんでした: %1", "Couldn’t delete the command’s file: %1"},
    {Key::unsupportedSchema, "未対応のコマンドバージョンです: %1", "This command version isn’t supported: %1"},
    {Key::invalidIdentifier, "コマンドIDが不正です。", "The command ID is invalid."},
    {Key::emptyName, "コマンド名がありません。", "The command has no name."},
    {Key::noSteps, "コマンドに処理がありません。", "The command has no steps."},
    {Key::unsafeScriptPath, "許可されたScriptsフォルダ外のスクリプトは実行できません。",
     "Scripts outside the allowed Scripts folder can’t be run."},
    {Key::unsafeURL, "Web URLはhttp/httpsで指定してください。", "Enter a web URL that starts with http or https."},
    {Key::unsafeApplicationPath, "アプリは.appのパスで指定してください。", "Choose an installed application."},
    {Key::invalidKeyword, "キーワードは英数字・ハイフン・アンダーバーで1〜24文字にしてください。",
     "Use 1 to 24 letters, digits, hyphens or underscores for a keyword."},
    {Key::invalidTriggerPhrase, "候補に出す言葉は1〜40文字で指定してください。",
     "Use 1 to 40 characters for a suggestion phrase."},
    {Key::tooManySteps, "1つのコマンドに設定できる操作は20個までです。", "A command can have at most 20 steps."},
    {Key::invalidShortcut,
     "ショートカットを確認してください。通常の文字キーにはCommand、Control、Option、Shiftのいずれかが必要です。",
     "Check the shortcut. A character key needs Command, Control, Option or Shift."},
    {Key::invalidDelay, "待ち時間は0〜10秒で指定してください。", "Use a wait of 0 to 10 seconds."},
    {Key::excessiveTotalDelay, "1つのコマンドの待ち時間は合計30秒までです。",
     "A command can wait at most 30 seconds in total."},
    {Key::invalidTextTemplate, "貼り付ける文章は5,000文字以内で指定してください。",
     "Use at most 5,000 characters for the text to paste."},
    {Key::shortcutNotAllowed,
     "安全のため、共有コマンドでは「%1」のキー操作は使えません。アプリの切り替えやシステムの操作につながるキーは、"
     "自分で作ったコマンドでだけ使えます。",
     "For safety, shared commands can’t press “%1”. Keys that switch applications or control the system work "
     "only in commands you made yourself."},
    {Key::invalidFile, "Quorlinのコマンドファイルとして読み込めませんでした。",
     "Couldn’t read this as a Quorlin command file."},
    {Key::scriptImportNotAllowed, "安全のため、スクリプト実行を含む共有コマンドは読み込めません。",
     "For safety, shared commands that run scripts can’t be imported."},
    {Key::terminalInputNotAllowed,
     "安全のため、ターミナルや、統合ターミナルを持つ開発ツールへ文字やキーを送る共有コマンドは読み込めません。",
     "For safety, shared commands that send text or keys to a terminal, or to a developer tool with a "
     "built-in terminal, can’t be imported."},
    {Key::untargetedInputNotAllowed,
     "安全のため、送り先のアプリやWebページを開く前に文字やキーを送る共有コマンドは読み込めません。"
     "貼り付けやキー操作の前に「アプリを開く」か「Webページを開く」を入れてください。",
     "For safety, shared commands that send text or keys before opening the application or web page they "
     "are meant for can’t be imported. Put “Open Application” or “Open Web Page” before pasting or "
     "pressing keys."},
    {Key::fileTooLarge,
     "ファイルが大きすぎるため、コマンドファイルとして読み込みませんでした。読み込めるのは1MBまでです。",
     "The file is too large to be read as a command file. Command files can be at most 1 MB."},
};
// clang-format on

} // namespace

// Only storeOrderNotKept, storeNotDeleted, unsupportedSchema and shortcutNotAllowed hold a %1; the
// other texts ignore arguments. An empty list skips the filling altogether, so for these four the
// caller has to pass one argument: unsupportedSchema with "7" ends in ": 7", but with no arguments
// the "%1" itself stays in the message.
QString text(WorkflowErrorText key, AppLanguage language, const QStringList& arguments)
{
    return tableText(kTexts, key, language, arguments);
}

// Compares each row present with its index, so a swapped pair or a row left out in the middle
// gives false. The enum's length is not compared: without the last row the remaining 21 still
// count as ordered, and the lookup of fileTooLarge would return an empty string.
bool isInKeyOrder()
{
    return TextTable::isInKeyOrder(kTexts);
}

} // namespace WorkflowErrorTexts
