/*
 * Holds the words of the permission views in one table, with a Japanese and an English text per
 * key, and looks them up. permissionText() goes from a key to its text; permissionStatus() goes
 * from a few Japanese status words back to their keys and then into the wanted language. The table
 * is constant and visible only here, so the functions keep no state and can be called in any
 * order.
 */
#include "Views/Permissions/PermissionText.h"

#include "Models/TextTable.h"

namespace {

// clang-format off
constexpr TextEntry<PermissionText> kPermissionTexts[] = {
    {PermissionText::helpTitle, "キー操作の権限", "Keyboard Control Permission"},
    {PermissionText::helpSubtitle, "別アプリへの貼り付けとショートカット送信に使います。",
     "Used to paste into other apps and to send them shortcuts."},
    {PermissionText::close, "閉じる", "Close"},
    {PermissionText::trusted, "このQuorlinは許可済みです", "This Quorlin is allowed"},
    {PermissionText::untrusted, "このQuorlinはまだ許可されていません", "This Quorlin is not allowed yet"},
    {PermissionText::checkedTrusted, "確認しました（%1）：許可済みです", "Checked (%1): allowed"},
    {PermissionText::checkedUntrusted, "確認しました（%1）：未許可のままです", "Checked (%1): still not allowed"},
    {PermissionText::whereGroup, "設定する場所", "Where to Allow It"},
    {PermissionText::whereText,
     "システム設定 →「プライバシーとセキュリティ」→「アクセシビリティ」で Quorlin をオンにします。",
     "Turn Quorlin on in System Settings → Privacy & Security → Accessibility."},
    {PermissionText::whereHere,
     "この Linux 版では、その設定にあたるのはログインしたセッションです。X11（Xorg）のセッションで X サーバーが "
     "XTEST 拡張を備えていれば許可済みになり、Wayland のセッションでは許可されません。ログイン画面で X11 "
     "のセッションを選んでから Quorlin を起動してください。",
     "On Linux the session you log in to takes the place of that setting: in an X11 (Xorg) session whose X server "
     "offers the XTEST extension Quorlin is allowed, and in a Wayland session it is not. Choose an X11 session on "
     "the login screen, then start Quorlin."},
    {PermissionText::openSettings, "アクセシビリティ設定を開く", "Open Accessibility Settings"},
    {PermissionText::recheck, "状態を再確認", "Check Again"},
    {PermissionText::troubleGroup, "一覧ではオンなのに未許可のとき", "If It Is On in the List but Not Allowed"},
    {PermissionText::adHocSignature,
     "このビルドは作り直すたびに署名が変わるため、一覧に残っているのは古いビルドへの許可です。",
     "This build gets a new signature every time it is rebuilt, so the entry in the list belongs to an older build."},
    {PermissionText::removeAndAdd,
     "一覧のQuorlinを「−」で削除し、「＋」で下の場所のQuorlinを追加してオンにしてから、再起動してください。",
     "Remove Quorlin from the list with “−”, add the Quorlin at the location below with “+”, turn it on, then "
     "restart it."},
    {PermissionText::reveal, "Finderで表示", "Show in File Manager"},
    {PermissionText::showPrompt, "macOSの許可画面を表示", "Ask Again"},
    {PermissionText::restart, "Quorlinを再起動", "Restart Quorlin"},
    {PermissionText::setupTitle, "必要な権限だけを設定", "Set Up Only What You Need"},
    {PermissionText::setupSubtitle,
     "使う機能の許可だけを設定します。許可しなくてもランチャーと検索は使えます。",
     "Allow only what the features you use need. The launcher and search work without any of these."},
    {PermissionText::banner, "Quorlinが入力内容を収集・外部送信するための許可ではありません",
     "None of these lets Quorlin collect or send out what you type"},
    {PermissionText::storesHere,
     "この Linux 版では、「Appleメモ」はデータフォルダの Notes フォルダ（1件1ファイルの Markdown）、"
     "「カレンダー」と「リマインダー」は予定とタスクのフォルダ（vdir 形式の iCalendar ファイル）を指します。",
     "On Linux, Notes means the Notes folder in Quorlin’s data folder (one Markdown file per note), and Calendar "
     "and Reminders mean the event and task folders (iCalendar files in the vdir layout)."},
    {PermissionText::notesTitle, "Appleメモ", "Notes"},
    {PermissionText::notesDetail, "確認した内容を、選んだメモフォルダへ保存するときだけ使います。",
     "Used only to save what you confirmed into the notes folder you chose."},
    {PermissionText::calendarTitle, "カレンダー", "Calendar"},
    {PermissionText::calendarDetail, "予定を作成し、選んだカレンダーへ追加するときだけ使います。",
     "Used only to create events and add them to the calendar you chose."},
    {PermissionText::remindersTitle, "リマインダー", "Reminders"},
    {PermissionText::remindersDetail, "タスクを作成し、選んだリストへ追加するときだけ使います。",
     "Used only to create tasks and add them to the list you chose."},
    {PermissionText::accessibilityTitle, "アクセシビリティ", "Accessibility"},
    {PermissionText::accessibilityDetail, "別アプリへの貼り付けやショートカット送信にだけ使います。",
     "Used only to paste into other apps and send them shortcuts."},
    {PermissionText::checkAccess, "許可を確認", "Check Access"},
    {PermissionText::setUp, "設定する", "Set Up"},
    {PermissionText::review, "設定を確認", "Review"},
    {PermissionText::optional, "任意", "Optional"},
    {PermissionText::available, "利用可能", "Available"},
    {PermissionText::notAllowed, "未許可", "Not Allowed"},
    {PermissionText::allowed, "許可済み", "Allowed"},
    {PermissionText::notSet, "未設定", "Not Set"},
    {PermissionText::notesAvailable, "Appleメモを利用できます。", "Notes can be used."},
    {PermissionText::calendarAvailable, "カレンダーを利用できます。", "The calendar can be used."},
    {PermissionText::calendarRefused,
     "カレンダーは許可されていません。必要な場合はシステム設定から変更できます。",
     "The calendar is not allowed. You can change this in the system settings if you need it."},
    {PermissionText::remindersAvailable, "リマインダーを利用できます。", "Reminders can be used."},
    {PermissionText::remindersRefused,
     "リマインダーは許可されていません。必要な場合はシステム設定から変更できます。",
     "Reminders are not allowed. You can change this in the system settings if you need it."},
    {PermissionText::closeSheet, "閉じる", "Close"},
    {PermissionText::unchecked, "未確認", "Not Checked"},
    {PermissionText::addOnly, "追加のみ許可", "Add Only"},
    {PermissionText::refused, "許可されていません", "Not Allowed"},
    {PermissionText::restricted, "制限あり", "Restricted"},
};
// clang-format on

} // namespace

// Hands the key, language and arguments to the shared table lookup. The arguments are for rows
// with a placeholder: checkedTrusted and checkedUntrusted carry %1 for the time the help sheet
// passes, so 9:05:07 reads “Checked (9:05:07): allowed” in English. Keep the %1 in both languages
// when editing such a row.
QString permissionText(PermissionText key, AppLanguage language, const QStringList& arguments)
{
    return tableText(kPermissionTexts, key, language, arguments);
}

// Translates a status that arrives as a Japanese word by finding the key whose Japanese text is
// exactly the same. For English, “許可済み” matches allowed and becomes “Allowed”; for Japanese the
// same word comes back.
QString permissionStatus(const QString& japaneseStatus, AppLanguage language)
{
    // Only the keys listed here are recognised, so a new status word needs an entry in this list
    // besides its row in the table. Their Japanese words all differ, so the order of the list does
    // not affect the result.
    for (const PermissionText key :
         {PermissionText::allowed, PermissionText::unchecked, PermissionText::addOnly,
          PermissionText::refused, PermissionText::restricted}) {
        // The comparison uses Japanese whatever language is asked for. Rewording the Japanese text
        // of a listed row therefore also changes which incoming status it matches. English could
        // not tell keys apart as well: refused and notAllowed both read “Not Allowed”, but in
        // Japanese they are “許可されていません” and “未許可”.
        if (japaneseStatus == permissionText(key, AppLanguage::japanese)) {
            return permissionText(key, language);
        }
    }
    // An unknown word is passed through, not dropped. The setup sheet depends on this, as it also
    // sends texts already in the user's language, such as “Optional” or “Available”, which have to
    // reach the badge unchanged.
    return japaneseStatus;
}

// Lets callers elsewhere have the order of the rows checked, which they could not do themselves
// because the table has internal linkage. It only reads the table.
bool permissionTextsInKeyOrder()
{
    return TextTable::isInKeyOrder(kPermissionTexts);
}
