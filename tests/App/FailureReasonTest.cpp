/*
 * Checks the user-facing failure messages in both interface languages, from command runs, note
 * saving, app hand-off, call words and calendar registration. Each table row pairs a callable that
 * builds its message for a given language with the exact Japanese and English sentences expected.
 * One loop calls it once per language and compares the results. Reasons nested inside a larger
 * message are passed as language-neutral values, so the language is chosen when the message is
 * read. A final check covers the order of the text table itself.
 */
#include "Models/FailureReason.h"
#include "App/ApplicationLifecycleController.h"
#include "Core/CallWordPolicy.h"
#include "Core/SchedulingTargetResolver.h"
#include "Platform/SchedulingBackend.h"
#include "Services/AppleNotesService.h"
#include "Services/ApplicationRelayService.h"
#include "Services/CallWordStore.h"
#include "Services/EventKitService.h"
#include "Services/NotionService.h"
#include "Services/WorkflowExecutionError.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStepError.h"

#include <gtest/gtest.h>

#include <functional>

namespace Op = WorkflowExecutionOperation;

namespace {

// A new failure message is covered by adding one row with both sentences. The comparison is exact,
// so a change of punctuation, such as a curly quote or a full-width bracket, fails the test as
// well.
TEST(FailureReasonTest, EveryReasonSpeaksTheInterfaceLanguageAndKeepsItsJapanese)
{
    // Reserves “t” for a command and “w” for a website alias. The two owners sit in separate
    // arguments because the refusal names the kind of owner, and the rows below expect a different
    // sentence for each.
    const auto reserved = CallWordPolicy::reservedWords({{"買い物", {"t"}}}, {{"Wiki", {"w"}}}, {}, {});
    const auto calendarNotice = [] {
        // The saved calendar “Gone” is absent from the available list, which holds “Home”, so the
        // resolver settles on “Home” and attaches a notice. std::get throws if the result holds
        // another alternative, and the dereference needs a notice to be present.
        const auto resolved = SchedulingTargetResolver::resolve(
            "Gone", {"Home"}, QString("Home"), FailureTexts::reason(FailureText::schedulingTargetCalendar));
        return *std::get<SchedulingTargetResolution>(resolved).notice;
    };
    // The message is held as a callable rather than a finished string, so one row can be rendered
    // in either language. The field what serves as the label of a failed comparison.
    struct Case {
        const char* what;
        std::function<QString(AppLanguage)> shown;
        QString japanese;
        QString english;
    } cases[] = {
        // A command run: the step's own reason inside the stop, both following the language.
        {"step stopped",
         [](AppLanguage l) {
             // The step number is counted from one and printed as given: 2 becomes “2番目” and “step
             // 2”. The title is passed in Japanese, yet titleReason lets it come out as “Open Web
             // Page” in English.
             return WorkflowExecutionError::stepFailedAt(
                        2, WorkflowExecutor::titleReason("Webページを開く"),
                        WorkflowStepError(WorkflowStepError::Code::fileNoSuchFile).reason())
                 .errorDescription(l);
         },
         "2番目「Webページを開く」で停止しました。ファイルが見つかりません。",
         "Stopped at step 2, “Open Web Page”. The file wasn’t found."},
        {"key step stopped",
         [](AppLanguage l) {
             // The dereference relies on “command+l” being a shortcut that parses. Its display
             // form, ⌘L, is what both sentences must contain.
             const auto shortcut = *WorkflowShortcut::parse("command+l", false);
             // Here the title is derived from the command itself instead of a fixed string, so the
             // key symbol is placed inside a translated phrase: “⌘Lを押す” or “Press ⌘L”.
             return WorkflowExecutionError::stepFailedAt(
                        3,
                        WorkflowExecutor::titleReason(WorkflowExecutionCommand(Op::SendShortcut{shortcut})),
                        WorkflowStepError(WorkflowStepError::Code::featureUnsupported).reason())
                 .errorDescription(l);
         },
         "3番目「⌘Lを押す」で停止しました。この環境ではキー操作を送れません。",
         "Stopped at step 3, “Press ⌘L”. Keys can’t be sent on this desktop."},
        {"script timed out",
         [](AppLanguage l) {
             // For a single step, userCancelled reads as a script stopped at its time limit. A run
             // cancelled as a whole is WorkflowRunCancelled, which has its own sentence in a later
             // row.
             return WorkflowStepError(WorkflowStepError::Code::userCancelled).errorDescription(l);
         },
         "制限時間内に終わらなかったため、スクリプトを止めました。",
         "The script was stopped because it didn’t finish in time."},
        {"already running",
         [](AppLanguage l) {
             // WorkflowRunFailure wraps either an execution error or a cancellation. This row
             // expects the wrapped error's sentence to come through with nothing added around it.
             return WorkflowRunFailure(WorkflowExecutionError(WorkflowExecutionError::alreadyRunning))
                 .errorDescription(l);
         },
         "別のコマンドを実行中です。完了してからもう一度実行してください。",
         "Another command is running. Run this one again when it has finished."},
        {"key permission",
         [](AppLanguage l) {
             return WorkflowExecutionError(WorkflowExecutionError::accessibilityRequired).errorDescription(l);
         },
         "キー操作を含むコマンドには権限が必要です。入力文はコピーしました。Quorlin設定の「設定 ＞ 基本 ＞ "
         "他のアプリへのキー操作」を開いてください。",
         "Commands that press keys need permission. Your text was copied. Open “Settings > General > Keys to "
         "Other Apps” in Quorlin’s settings."},
        {"cancelled",
         [](AppLanguage l) { return WorkflowRunFailure(WorkflowRunCancelled{}).errorDescription(l); },
         "コマンドの実行を取り消しました。", "The command run was cancelled."},
        // A file system's own words stay as they came.
        {"note not written",
         [](AppLanguage l) {
             // The system's words are an argument of the reason, so “Permission denied” stays the
             // same in both languages while the sentence and the brackets around it change.
             return AppleNotesError{FailureTexts::reason(FailureText::notesNotWritten, {"Permission denied"})}
                 .description(l);
         },
         "Appleメモへ保存できませんでした。メモを書き込めませんでした（Permission denied）。",
         "Couldn’t save to Notes. Couldn’t write the note (Permission denied)."},
        {"notion refused with its own words",
         [](AppLanguage l) {
             // A plain string serves as the reason here, so it has no translation and follows the
             // translated opening sentence unchanged in both languages.
             return NotionServiceError{NotionServiceError::Kind::rejected, QString("API token is invalid.")}
                 .description(l);
         },
         "Notionへ記録できませんでした。API token is invalid.",
         "Couldn’t save to Notion. API token is invalid."},
        {"notion timed out",
         [](AppLanguage l) {
             // For a transport failure the reason stands alone: the “Couldn’t save to Notion”
             // opening of the rejected row is not expected here.
             return NotionServiceError{NotionServiceError::Kind::transport,
                                       FailureTexts::reason(FailureText::notionTimedOut)}
                 .description(l);
         },
         "Notionから時間内に応答がありませんでした。", "Notion didn’t answer in time."},
        {"assistant not found",
         [](AppLanguage l) {
             // The missing application's name is itself a translatable reason, so “既定のブラウザ” must
             // turn into “the default browser” inside the outer sentence.
             return ApplicationRelayService::notFoundMessage(
                        FailureTexts::reason(FailureText::relayDefaultBrowser))
                 .text(l);
         },
         "実行先アプリが見つかりません: 既定のブラウザ", "The application wasn’t found: the default browser"},
        {"restart failed",
         [](AppLanguage l) {
             return ApplicationLifecycleError{ApplicationLifecycleError::Kind::invalidAppBundle, "/opt/q"}
                 .description(l);
         },
         "Quorlinのアプリ本体を確認できませんでした（/opt/q）。",
         "Couldn’t find Quorlin’s program (/opt/q)."},
        {"call word of a command",
         [&reserved](AppLanguage l) {
             // The result is dereferenced, so the word has to be refused for this row to work. The
             // command's name is user data and stays “買い物” in the English sentence.
             return description(*CallWordPolicy::validateAddition("t", CallWordTarget::note, {}, reserved),
                                l);
         },
         "「t」はコマンド「買い物」で使われています。別の語にしてください。",
         "“t” is used by the command “買い物”. Choose another word."},
        {"call word of a website",
         [&reserved](AppLanguage l) {
             return description(*CallWordPolicy::validateAddition("w", CallWordTarget::note, {}, reserved),
                                l);
         },
         "「w」はWebサイト「Wiki」の別名で使われています。別の語にしてください。",
         "“w” is used by an alias of the website “Wiki”. Choose another word."},
        {"call word taken",
         [](AppLanguage l) {
             // Builds the error directly, without validateAddition. The target is given as an enum
             // value, so its name follows the language: カレンダー or Calendar.
             return description(CallWordValidationError::duplicate("c", CallWordTarget::calendar), l);
         },
         "「c」はすでにカレンダーの呼び出し語です。", "“c” is already the call word for Calendar."},
        {"call word file unreadable",
         [](AppLanguage l) { return l.localized(CallWordStore::kUnreadableMessage); },
         "呼び出し語の設定ファイルを読めませんでした。既定の語で動作しています。",
         "Couldn’t read the call word settings file. The default words are in use."},
        {"calendar refused the date",
         [](AppLanguage l) {
             const auto error = SchedulingSaveError::saveFailed(
                 SchedulingPermissionKind::calendar,
                 EventKitErrorDescription::describe(SchedulingBackendError::storeDomain(), 7));
             // Title and description are joined by a dash so that one row checks both parts of the
             // error.
             return error.title(l) + " — " + error.errorDescription(l);
         },
         "カレンダーへ登録できませんでした — "
         "日時の指定をmacOSが受け付けませんでした。日付を確認してください。",
         "Couldn’t Add to Calendar — The date and time weren’t accepted. Check the date."},
        {"no list to write to",
         [](AppLanguage l) {
             // The permission kind picks the wording: reminders speak of a list, while the
             // calendar row above speaks of a calendar.
             const auto error = SchedulingSaveError::noWritableTarget(SchedulingPermissionKind::reminders);
             return error.title(l) + " — " + error.errorDescription(l);
         },
         "登録できるリストがありません — "
         "リマインダーAppで書き込めるリストを作るか、iCloudのリマインダーを有効にして"
         "ください。",
         "No List to Add To — Create a list that can be written to, or turn on the account that holds your "
         "reminders."},
        {"another calendar used", [&calendarNotice](AppLanguage l) { return calendarNotice().text(l); },
         "保存していたカレンダー「Gone」が見つからないため、「Home」に登録しました。設定の「予定・メモ」で登"
         "録先を選び"
         "直せます。",
         "The saved calendar “Gone” wasn’t found, so this was added to “Home”. You can choose again in "
         "Settings "
         "under “Calendar & Notes”."},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run
        // reports every wrong sentence.
        EXPECT_EQ(c.shown(AppLanguage::japanese), c.japanese) << c.what;
        EXPECT_EQ(c.shown(AppLanguage::english), c.english) << c.what;
    }
    // Checked apart from the rows, since they touch the table through the few keys they use and
    // could all pass with other entries out of order.
    EXPECT_TRUE(FailureTexts::isInKeyOrder());
}

} // namespace
