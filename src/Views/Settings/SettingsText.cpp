/*
 * Holds the settings window's fixed texts in Japanese and English and hands them out by key. The
 * table is constant data indexed by the key's number, so a lookup is one array access and not a
 * search, and the entries have to stand in the order of the SettingsText enum. settingsText()
 * picks the entry, checks in debug builds that it carries the key asked for, takes the text of the
 * wanted language and fills in the arguments. Nothing is kept between calls, so a caller has to
 * ask again when the language changes.
 */
#include "Views/Settings/SettingsText.h"

#include <array>

namespace {

// One text in both languages. The struct holds only an enum value and pointers to string literals,
// so the whole table can be constexpr; QString members would have to be built at run time. The
// table fills the entries in by position, so the order of the fields matters to every line of it.
struct Entry {
    // Repeats the entry's own position in the table. The lookup goes by index and doesn't search
    // for this value; it is there for the assertion in settingsText(). The first entry,
    // windowTitle, therefore has to be the enum's value 0.
    SettingsText key;
    // UTF-8 text, given out for every language other than English. A %1 marks where the argument
    // goes, and both languages of an entry need it, as the same arguments are put into either:
    // openPage has "%1を開く" here and "Open %1" in English.
    const char* japanese;
    // The marker may stand in another place than in the Japanese text, since arg() finds it by
    // number. Swapping this field with the one above would still compile, as both have the same
    // type, and would exchange the two languages.
    const char* english;
};

// clang-format off
constexpr Entry kTexts[] = {
    {SettingsText::windowTitle, "Quorlin 設定", "Quorlin Settings"},
    {SettingsText::save, "保存", "Save"},
    {SettingsText::openPage, "%1を開く", "Open %1"},
    {SettingsText::notBuiltTitle, "この画面はまだありません", "This page isn’t available yet"},
    {SettingsText::notBuiltDetail, "このバージョンでは、ここの設定はまだ使えません。ほかのページの設定はそのまま使えます。", "These settings aren’t available in this version yet. The other pages work as usual."},
    {SettingsText::categoryPicker, "設定カテゴリ", "Settings category"},
    {SettingsText::languageGroup, "表示言語", "Language"},
    {SettingsText::languagePicker, "アプリの表示", "Interface"},
    {SettingsText::languageCaption, "登録した名前やコマンドの中身は翻訳されません。", "Names you registered and the contents of commands are not translated."},
    {SettingsText::launcherGroup, "ランチャー", "Launcher"},
    {SettingsText::hotKey, "呼び出しキー", "Hot key"},
    {SettingsText::inputMode, "起動時の入力", "Input when opened"},
    {SettingsText::plusOne, "日本語入力でも英字名のアプリを検索", "Find apps with Latin names while typing Japanese"},
    {SettingsText::plusOneCaption, "例：「お」で Obsidian も候補に出ます。", "Example: typing “お” also suggests Obsidian."},
    {SettingsText::dismissOutside, "ランチャー外をクリックしたら閉じる", "Close when clicking outside the launcher"},
    {SettingsText::draftRetention, "前回の入力を次回も残す", "Keep the last input for next time"},
    {SettingsText::clearDraft, "保存した入力を消去", "Clear Saved Input"},
    {SettingsText::browser, "使うブラウザ", "Browser"},
    {SettingsText::refreshBrowsers, "ブラウザ一覧を更新", "Refresh Browsers"},
    {SettingsText::searchService, "検索先", "Search with"},
    {SettingsText::webSearchCaption, "Quorlinからの検索にだけ使います。登録したWebサイトは既定のブラウザで開きます。", "Used only for searches from Quorlin. Registered websites open in the default browser."},
    {SettingsText::systemDefaultBrowser, "システムのデフォルト", "System default"},
    {SettingsText::missingBrowser, "選択したブラウザが見つかりません", "Selected browser not found"},
    {SettingsText::permissionsGroup, "権限", "Permissions"},
    {SettingsText::permissionsText, "機能ごとのmacOS権限を確認できます", "Check the permissions each feature needs"},
    {SettingsText::checkPermissions, "権限を確認", "Check Permissions"},
    {SettingsText::appGroup, "アプリ", "App"},
    {SettingsText::updateCheck, "起動時に新しい版を確認する", "Check for a new version at launch"},
    {SettingsText::updateCheckCaption, "1日に1回まで、新しい版が出ていないかを確かめます。", "Checks at most once a day whether a new version is out."},
    {SettingsText::versionPrefix, "Quorlin v", "Quorlin v"},
    {SettingsText::downloadEdition, "ダウンロード版", "Download edition"},
    {SettingsText::revealApp, "Finderで表示", "Show in Files"},
    {SettingsText::restart, "再起動", "Restart"},
    {SettingsText::quit, "終了", "Quit"},
    {SettingsText::launchAtLogin, "ログイン時にQuorlinを起動", "Open Quorlin at login"},
    {SettingsText::loginApprovalCaption, "システム設定のログイン項目で、Quorlinを許可してください。", "Allow Quorlin in the login items of your system settings."},
    {SettingsText::openLoginItems, "ログイン項目を開く", "Open Login Items"},
    {SettingsText::loginCaption, "Macを起動したとき、メニューバーにQuorlinが自動で出ます。", "Quorlin appears in the tray by itself when you log in."},
    {SettingsText::loginItemFailed, "ログイン項目を変更できませんでした：%1", "Couldn’t change the login item: %1"},
    {SettingsText::settingNotChanged, "設定を変更できませんでした", "Couldn’t Change the Setting"},
    {SettingsText::unknownError, "不明なエラーです。", "Unknown error."},
    {SettingsText::linkWebsite, "公式サイト", "Website"},
    {SettingsText::linkSupport, "サポート", "Support"},
    {SettingsText::linkUpdates, "アップデート情報", "Release Notes"},
    {SettingsText::linkPrivacy, "プライバシーポリシー", "Privacy Policy"},
    {SettingsText::linkTerms, "利用規約", "Terms of Use"},
    {SettingsText::linkLicenses, "ライセンス", "Licenses"},
    {SettingsText::displayGroup, "ランチャーの一覧", "Launcher List"},
    {SettingsText::rowsTitle, "ランチャーに表示する行数", "Rows shown in the launcher"},
    {SettingsText::rowsDetail, "ランチャーの高さを決めます。開いた直後も検索中も同じ高さで、続きはスクロールで見られます。", "Sets the launcher’s height. It stays the same when opened and while searching; scroll to see the rest."},
    {SettingsText::recentTitle, "最近開いた項目の表示数", "Recent items shown"},
    {SettingsText::recentDetail, "入力欄が空のとき、先頭に出す直近のアプリ・Webサイトの件数です。", "Recently opened apps and websites listed first while the field is empty."},
    {SettingsText::pinnedTitle, "ピン留めの表示数", "Pinned items shown"},
    {SettingsText::pinnedDetail, "入力欄が空のとき、最近開いた項目の次に出すピン留めの件数です。", "Pinned items listed after the recent ones while the field is empty."},
    {SettingsText::resultTitle, "一覧に読み込む最大件数", "Most results loaded"},
    {SettingsText::resultDetail, "一覧全体の上限です。大きくすると下までスクロールできる候補が増えます。", "The limit of the whole list. A larger number lets you scroll to more candidates."},
    {SettingsText::rowsUnit, "%1行", "%1 rows"},
    {SettingsText::itemsUnit, "%1件", "%1 items"},
    {SettingsText::doNotShow, "表示しない", "Don’t show"},
    {SettingsText::all, "すべて", "All"},
    {SettingsText::candidateOrderGroup, "候補の並び順", "Result Order"},
    {SettingsText::learning, "よく使う項目を上に表示する", "Show frequently used items first"},
    {SettingsText::learningCaption, "実行した回数と直近に使った時刻から並び順を決めます。記録はこのMacの中だけに残ります。", "The order comes from how often and how recently you used each item. The record stays on this computer."},
    {SettingsText::exclusionsTitle, "おすすめから外したもの", "Removed from Recommendations"},
    {SettingsText::exclusionsEmpty, "ありません。ランチャーの何も入力していない画面で、目に斜線のマークを押すと、その項目がおすすめに出なくなります（削除はされません）。", "None. In the launcher with an empty field, press the crossed-out eye on an item to stop recommending it (nothing is deleted)."},
    {SettingsText::exclusionsNote, "おすすめに出ないようにしたものです。アプリや登録は消えていません。「戻す」で、またおすすめに出るようになります。", "Items kept out of the recommendations. The apps and registrations are still there. “Restore” recommends them again."},
    {SettingsText::restore, "戻す", "Restore"},
    {SettingsText::restoreLabel, "%1をおすすめに戻す", "Restore %1 to recommendations"},
    {SettingsText::resetLearning, "並び順の学習をリセット", "Reset Learned Order"},
    {SettingsText::kindApplication, "アプリ", "App"},
    {SettingsText::kindWebsite, "Webサイト", "Website"},
    {SettingsText::deletedWebsite, "削除したWebサイト", "Deleted website"},
    {SettingsText::crossAppGroup, "他のアプリへのキー操作", "Keys to Other Apps"},
    {SettingsText::crossApp, "アプリへの貼り付けやキー操作を使う", "Paste and send keys to other apps"},
    {SettingsText::keysAllowed, "キー操作：許可済み", "Key control: allowed"},
    {SettingsText::keysNotAllowed, "キー操作：未許可", "Key control: not allowed"},
    {SettingsText::permissionHelp, "権限の設定方法", "How to Allow"},
    {SettingsText::plainTextGroup, "文字だけ入れたときの候補", "Candidates for Plain Text"},
    {SettingsText::plainTextCaption, "キーワードを付けずに文字を入れたとき、この順で候補に出します。", "When you type text without a keyword, these candidates appear in this order."},
    {SettingsText::webSearchService, "Web検索に使うサービス", "Web search service"},
    {SettingsText::aiSearchService, "AI検索に使うサービス", "AI search service"},
    {SettingsText::plainTextFootnote, "どれもブラウザで開きます。使うブラウザは「基本」の「Web検索」で選べます。AIのサービスによっては、文章が入力欄に入った状態で止まり、送信は自分で押す必要があります。", "All of them open in the browser, chosen under General › Web Search. Some AI services stop with the text in their input field, and you press send yourself."},
    {SettingsText::moveUp, "上へ", "Move Up"},
    {SettingsText::moveDown, "下へ", "Move Down"},
    {SettingsText::showRule, "表示", "Show"},
    {SettingsText::showRuleHelp, "候補に出す", "Show as a candidate"},
    {SettingsText::filesGroup, "ファイルとフォルダ", "Files and Folders"},
    {SettingsText::fileSearch, "ファイルとフォルダを検索する", "Search files and folders"},
    {SettingsText::fileSearchCaption, "オンにすると、下の検索対象フォルダにあるファイルも候補に出します。オフのときはアプリ・Webサイト・コマンドだけを探します。", "When on, files in the folders below are also suggested. When off, only apps, websites and commands are searched."},
    {SettingsText::scopesGroup, "検索対象フォルダ", "Folders to Search"},
    {SettingsText::addFolder, "フォルダを追加", "Add Folder"},
    {SettingsText::includeFolders, "フォルダ自体も候補に表示する", "Show folders themselves as candidates"},
    {SettingsText::includeFoldersCaption, "オフでもファイルは検索します。フォルダそのものを候補に出すかどうかの設定です。", "Files are searched either way. This decides whether folders themselves are suggested."},
    {SettingsText::exclusionGroup, "除外", "Exclusions"},
    {SettingsText::addExcludedFolder, "除外フォルダを追加", "Add Excluded Folder"},
    {SettingsText::extensionsPlaceholder, "除外拡張子: log,tmp,iso", "Excluded extensions: log,tmp,iso"},
    {SettingsText::removeLocation, "この保存先を取り除く", "Remove this location"},
    {SettingsText::noScopes, "検索対象がありません", "No folders to search"},
    {SettingsText::noExclusions, "除外設定がありません", "No exclusions"},
    {SettingsText::chooseFolder, "フォルダを選択", "Choose Folder"},
    {SettingsText::tagHelp, "「SNS」のようにまとめる言葉を付けると、その言葉で検索したときに一番上に出ます。ランチャーの「タグ」でも絞り込めます。", "Add a grouping word such as “SNS”: searching for that word puts the item at the top, and the launcher’s Tags filter can narrow to it."},
    {SettingsText::tagPlaceholder, "タグを入力して Enter（例：SNS）", "Type a tag and press Enter (e.g. SNS)"},
    {SettingsText::tagSuggestions, "使っているタグから選ぶ", "Choose a Tag in Use"},
    {SettingsText::tagNoSuggestions, "ほかに使っているタグはありません", "No other tags in use"},
    {SettingsText::tagRemoveHelp, "このタグを外す", "Remove this tag"},
    {SettingsText::tagRemoveLabel, "%1のタグを外す", "Remove the tag %1"},
    {SettingsText::webSearchGroup, "Web検索", "Web Search"},
    {SettingsText::searchWith, "%1で検索", "Search with %1"},
    {SettingsText::saveToNotes, "Appleメモに保存", "Save to Apple Notes"},
    {SettingsText::addReminder, "リマインダーに登録", "Add to Reminders"},
};
// clang-format on

} // namespace

// Answers with the text of one key, its marker replaced by the argument. For rowsUnit with the
// argument "8", the Japanese "%1行" becomes "8行" and the English text "8 rows". No text in the
// table has more than one marker, so a caller passes one argument for those with %1 and none for
// the others. Without an argument the marker stays in the result.
QString settingsText(SettingsText key, AppLanguage language, const QStringList& arguments)
{
    // The key's numeric value is the index, with no range check, so each key needs an entry at its
    // own place: a key added in the middle of the enum goes to the same place in the table.
    const Entry& entry = kTexts[std::size_t(key)];
    // Catches a table out of step with the enum: with one entry left out, each key after it would
    // find its neighbour's text. Release builds leave Q_ASSERT out, so a new text is checked only
    // when a debug build asks for it.
    Q_ASSERT(entry.key == key);
    // The literals hold Japanese and typographic quotes, which a Latin-1 conversion would garble.
    // The result is a new QString, so the replacements below don't touch the table.
    QString text = QString::fromUtf8(language == AppLanguage::english ? entry.english : entry.japanese);
    for (const QString& argument : arguments) {
        // Each arg() call replaces the lowest-numbered marker left, so the arguments go in by
        // their order in the list. Where no marker is left, Qt prints a warning and the text stays
        // as it is.
        text = text.arg(argument);
    }
    return text;
}
