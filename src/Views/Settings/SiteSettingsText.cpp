/*
 * Holds the wording of the websites and apps settings in one constant table, with a Japanese and
 * an English text for each key, and looks entries up by key and language. Callers reach it through
 * `siteText`, which passes the table, the key, the language and the arguments to the shared
 * `tableText`. The table is private to this file, so `siteTextTableIsInKeyOrder` lets other code
 * check its order. The table is constant, so the two functions share no mutable state. A new text
 * needs its key in `SiteText` and a row here at the matching position.
 */
#include "Views/Settings/SiteSettingsText.h"

#include "Models/TextTable.h"

namespace {

// clang-format off
constexpr TextEntry<SiteText> kSiteTexts[] = {
    {SiteText::websitesTitle, "Webサイト", "Websites"},
    {SiteText::bulk, "一括", "Bulk"},
    {SiteText::add, "追加", "Add"},
    {SiteText::searchSites, "サイト名・URLを検索", "Search names and addresses"},
    {SiteText::iconRules, "URL別アイコン", "Icons by URL"},
    {SiteText::sortOrder, "並び順", "Sort"},
    {SiteText::sortManual, "登録順", "Manual"},
    {SiteText::sortName, "名前順", "Name"},
    {SiteText::sortUrl, "URL順", "Address"},
    {SiteText::sortRecent, "最近使用順", "Recently Used"},
    {SiteText::sortFrequent, "使用回数順", "Most Used"},
    {SiteText::linkConfirmation, "リンクを開く前に確認する", "Confirm before opening a link"},
    {SiteText::iconAutoFetch, "保存したとき、サイトのアイコンを自動で取得する", "Fetch a site’s icon when it is saved"},
    {SiteText::iconAutoFetchHelp, "アイコンが未設定のサイトだけ、そのサイトに問い合わせて取ってきます。社内・ローカルのアドレスには問い合わせません。ほかの会社のサービスは使いません。", "Only sites without an icon are asked, each for its own icon. Internal and local addresses are never asked, and no other company’s service is used."},
    {SiteText::restoreDefaults, "初期サイトを復元", "Restore Default Sites"},
    {SiteText::restoreTitle, "初期サイトに戻しますか？", "Restore the Default Sites?"},
    {SiteText::restoreMessage, "登録しているWebサイトをすべて初期サイトに置き換えます。今の一覧は「%1」として同じフォルダに残します。", "Every registered website is replaced by the default sites. The current list is kept as “%1” in the same folder."},
    {SiteText::restoreButton, "復元", "Restore"},
    {SiteText::cancel, "キャンセル", "Cancel"},
    {SiteText::inDock, "ドックに入っています", "In the dock"},
    {SiteText::pinned, "ピン留めしています", "Pinned"},
    {SiteText::noWebsites, "登録したWebサイトはありません。「追加」か「一括」で登録できます。", "No websites yet. Add one with “Add” or several with “Bulk”."},
    {SiteText::noMatches, "一致するものがありません。", "Nothing matches."},
    {SiteText::newWebsite, "新しいWebサイト", "New Website"},
    {SiteText::siteInfo, "サイト情報", "Site"},
    {SiteText::namePlaceholder, "表示名（例：TimeRex）", "Display name (e.g. TimeRex)"},
    {SiteText::shortcutGroup, "ショートカットキー", "Shortcut"},
    {SiteText::siteShortcutCaption, "⌘・⌥・⌃と組み合わせたキーで、このサイトを直接開きます。", "A key combined with ⌘, ⌥ or ⌃ opens this site directly."},
    {SiteText::aliasGroup, "別名・表記ゆれ", "Aliases and Spellings"},
    {SiteText::aliasPlaceholder, "別名を入力して Enter", "Type an alias and press Return"},
    {SiteText::addAlias, "別名を追加", "Add Alias"},
    {SiteText::removeAlias, "別名を削除", "Remove Alias"},
    {SiteText::tagsGroup, "タグ", "Tags"},
    {SiteText::iconGroup, "サイトアイコン", "Site Icon"},
    {SiteText::fetchIcon, "サイトのアイコンを取得", "Fetch Site Icon"},
    {SiteText::chooseImage, "画像を選択", "Choose Image…"},
    {SiteText::clearImage, "個別画像を解除", "Remove Own Image"},
    {SiteText::iconRuleDefaults, "URL別の既定アイコン", "Default Icons by URL"},
    {SiteText::iconDropCaption, "画像はドロップでも設定できます。未設定のときはURL別の既定アイコンを使います。", "You can also drop an image here. Without one, the default icon for the address is used."},
    {SiteText::iconPrivacyCaption, "「サイトのアイコンを取得」は、このサイトにだけ問い合わせます。ほかの会社のサービスは使いません。", "“Fetch Site Icon” asks only this site. No other company’s service is used."},
    {SiteText::fetchingAll, "取得しています…", "Fetching…"},
    {SiteText::fetchAllMissing, "アイコンが無いサイトにまとめて取得", "Fetch Icons for All Sites Without One"},
    {SiteText::deleteButton, "削除", "Delete"},
    {SiteText::deleteTitle, "「%1」を削除しますか？", "Delete “%1”?"},
    {SiteText::deleteMessage, "Quorlin内の登録だけを削除します。Webサイトや画像ファイルには影響しません。", "Only the entry in Quorlin is deleted. The website and your image files are not affected."},
    {SiteText::shortcutUnusable, "このショートカットは使えません", "This Shortcut Can’t Be Used"},
    {SiteText::ok, "OK", nullptr},
    {SiteText::imageFilter, "画像 (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic *.ico *.svg)", "Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic *.ico *.svg)"},
    {SiteText::appsTitle, "アプリ", "Apps"},
    {SiteText::reloadApps, "このMacにあるアプリをもう一度読み込みます", "Read the installed apps again"},
    {SiteText::reloadAppsLabel, "アプリ一覧を更新", "Refresh App List"},
    {SiteText::searchApps, "アプリ名・別名を検索", "Search names and aliases"},
    {SiteText::loadingApps, "アプリを読み込んでいます…", "Reading apps…"},
    {SiteText::noApps, "アプリが見つかりません。", "No apps found."},
    {SiteText::selectApp, "アプリを選択", "Choose an App"},
    {SiteText::selectAppDetail, "左の一覧から、表記ゆれを設定するアプリを選んでください。", "Choose an app in the list on the left to set its aliases."},
    {SiteText::appShortcutCaption, "⌘・⌥・⌃と組み合わせたキーで、このアプリを直接開きます。", "A key combined with ⌘, ⌥ or ⌃ opens this app directly."},
    {SiteText::removeShortcut, "ショートカットを外す", "Remove Shortcut"},
    {SiteText::appAliasCaption, "登録した言葉で検索すると、このアプリが上位に出ます。", "Searching for a word you register here puts this app near the top."},
    {SiteText::takeoverTitle, "このショートカットは使われています", "This Shortcut Is in Use"},
    {SiteText::takeoverMessage, "%1 は「%2」で使われています。「%2」から外して、「%3」に割り当てますか？", "%1 is used by “%2”. Remove it from “%2” and assign it to “%3”?"},
    {SiteText::takeoverButton, "外して割り当てる", "Reassign"},
    {SiteText::removeShortcutTitle, "このショートカットを外しますか？", "Remove This Shortcut?"},
    {SiteText::removeShortcutMessage, "%1 を「%2」から外します。", "%1 will be removed from “%2”."},
    {SiteText::removeShortcutButton, "外す", "Remove"},
    {SiteText::appSaved, "保存しました。次の検索から反映されます。", "Saved. Your next search uses it."},
    {SiteText::shortcutSaved, "ショートカットを保存しました。すぐに使えます。", "Shortcut saved. It works right away."},
    {SiteText::shortcutRemoved, "ショートカットを外しました。", "Shortcut removed."},
    {SiteText::usableModifiers, "⌘・⌥・⌃のいずれかと組み合わせてください。単独キーやShiftのみの組み合わせは、通常の入力を妨げるため使えません。", "Combine the key with ⌘, ⌥ or ⌃. A single key or a combination with Shift only would get in the way of ordinary typing."},
    {SiteText::launcherKey, "%1 はランチャーの呼び出しキーです。別のキーを選んでください。", "%1 opens the launcher. Choose another key."},
    {SiteText::bulkTitle, "Webサイトを一括登録", "Add Websites in Bulk"},
    {SiteText::bulkSubtitle, "1行に「サイト名  URL」を入力します（タブや縦線の区切りも可）。登録済みのURLは飛ばします。", "One site per line: “name  address” (tabs and vertical bars work too). Addresses already registered are skipped."},
    {SiteText::close, "閉じる", "Close"},
    {SiteText::bulkSummary, "登録できるサイト：%1件", "Sites to add: %1"},
    {SiteText::bulkSummarySkipped, "登録できるサイト：%1件（登録済み%2件は飛ばします）", "Sites to add: %1 (%2 already registered, skipped)"},
    {SiteText::registerSites, "登録", "Add"},
    {SiteText::bulkShortcutHint, "⌃Return で登録", "⌃Return adds them"},
    {SiteText::bulkProgress, "登録しています：%1 / %2件", "Adding websites: %1 of %2"},
    {SiteText::bulkStopped, "%1件を登録して止まりました。%2", "Stopped after adding %1. %2"},
    {SiteText::listUnreadable, "%1初期サイトを表示しています。元のファイルは、次に保存する前に別名で残します。", "%1 The default sites are shown; the file is kept aside under another name before the next save."},
    {SiteText::websiteSaved, "保存しました。ランチャーとコマンド候補へ反映されています。", "Saved. The launcher and command suggestions use it now."},
    {SiteText::defaultsRestored, "保存しました。初期サイトを復元しました。", "Saved. The default sites are back."},
    {SiteText::bulkImported, "保存しました。%1件のWebサイトを一括登録しました。", "Saved. %1 websites were added at once."},
    {SiteText::iconFetched, "サイトのアイコンを取得しました。保存すると反映されます。", "Fetched the site’s icon. Save to use it."},
    {SiteText::noMissingIcons, "アイコンが無いサイトはありません。", "Every site has an icon."},
    {SiteText::missingIconsFetched, "%1件のサイトのアイコンを取得しました。", "Fetched icons for %1 sites."},
    {SiteText::siteShortcutInUse, "%1 は「%2」で使われています。先にそちらの割り当てを変更するか、別のキーを選んでください。", "%1 is used by “%2”. Change that first, or choose another key."},
    {SiteText::launcherOwner, "ランチャー呼び出し（%1）", "Launcher hot key (%1)"},
    {SiteText::siteUsableModifiers, "⌘・⌥・⌃のいずれかと組み合わせてください。単独キーやShiftのみの組み合わせは、通常の入力を妨げるため使えません。", "Combine the key with ⌘, ⌥ or ⌃. A single key or a combination with Shift only would get in the way of ordinary typing."},
    {SiteText::notAFile, "ファイルではないため使えません。PNG、JPEG、HEICなどの画像ファイルを選んでください。", "This isn’t a file. Choose an image file such as PNG, JPEG or HEIC."},
    {SiteText::backupFailed, "今の一覧を残せなかったため、初期サイトに戻しませんでした：%1", "The current list couldn’t be kept, so the default sites were not restored: %1"},
};
// clang-format on

} // namespace

// `arguments` belongs to the numbered placeholders, so its order follows the numbers and not where
// they appear in a sentence: for `takeoverMessage` the first is the shortcut, the second its
// present owner and the third the new one. A number may occur more than once, as %2 does there,
// and still stands for a single argument. Both languages of a row use the same numbers, which lets
// a caller build one list without looking at the language. Keep that when rewording, or one
// language would lose a value or show a bare placeholder.
QString siteText(SiteText key, AppLanguage language, const QStringList& arguments)
{
    // Some rows carry rules of their own. `ok` is the only one with a null English text, as OK
    // reads the same in both languages. `imageFilter` is a file dialog filter: the patterns in
    // parentheses decide which files match, so both languages must list the same extensions.
    // `listUnreadable` and `bulkStopped` take a whole sentence as an argument, so that text must
    // bring its own full stop: with 4 and a reason, `bulkStopped` reads “Stopped after adding 4.”
    // and then the reason. `usableModifiers` and `siteUsableModifiers` share their wording, so a
    // change to one belongs in the other too.
    return tableText(kSiteTexts, key, language, arguments);
}

// A row out of place would still compile, as each row names its own key and the array takes its
// length from the rows, so the order has to be checked separately. For example, a key added to
// `SiteText` between `sortName` and `sortUrl` needs its row between those two, not at the end of
// the table.
bool siteTextTableIsInKeyOrder()
{
    // Checks the very array that `siteText` reads, so there is no second list of keys to keep in
    // step, and hands the result back for the caller to act on.
    return TextTable::isInKeyOrder(kSiteTexts);
}
