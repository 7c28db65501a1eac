/*
 * Holds the inspector's wording in Japanese and English and looks it up by key. Each row pairs one
 * InspectorText key with its two texts, in that order of languages, and the table is a constant
 * private to this file. Callers go through inspectorText, while inspectorTextTableIsComplete lets
 * a check confirm that the rows still match the keys. The rows follow the order of the keys, so a
 * new text needs its key and its row at the same position. The {query} in some texts is wording
 * the user reads and types, so both languages must spell it the same.
 */
#include "Views/Builder/InspectorText.h"

#include "Models/TextTable.h"

namespace {

// clang-format off
constexpr TextEntry<InspectorText> kTexts[] = {
    {InspectorText::settingsTitle, "設定", "Settings"},
    {InspectorText::fieldShowInResults, "候補への表示", "Showing in Results"},
    {InspectorText::anyInput, "どんな入力でも候補に表示", "Show for any input"},
    {InspectorText::anyInputCaption, "オンにすると、特定のワードがなくても入力文をそのままこのコマンドへ渡せます。", "When on, whatever you type can be handed to this command as it is, without a particular word."},
    {InspectorText::fieldShortcut, "ショートカットキー", "Shortcut Key"},
    {InspectorText::shortcutHelp, "⌘・⌥・⌃と組み合わせたキーで、このコマンドを直接実行します。", "A key held with ⌘, ⌥ or ⌃ runs this command directly."},
    {InspectorText::shortcutUsesCopiedText, "ショートカットキーで実行すると、コピーしてある文章を使います。", "Run with its shortcut key, the command uses the text you have copied."},
    {InspectorText::fieldKeywords, "コマンド", "Commands"},
    {InspectorText::keywordPlaceholder, "例: gpt", "e.g. gpt"},
    {InspectorText::addKeyword, "コマンドを追加", "Add Command"},
    {InspectorText::fieldWords, "ワード", "Words"},
    {InspectorText::wordPlaceholder, "例: ChatGPT", "e.g. ChatGPT"},
    {InspectorText::addWord, "ワードを追加", "Add Word"},
    {InspectorText::fieldRemovable, "本文から取り除くワード", "Words Taken Out of the Text"},
    {InspectorText::removablePlaceholder, "例: ChatGPTに", "e.g. ask ChatGPT"},
    {InspectorText::addRemovable, "取り除くワードを追加", "Add Word to Take Out"},
    {InspectorText::removeRow, "この行を削除", "Delete This Row"},
    {InspectorText::listEmpty, "まだ未設定です。下の＋から1行ずつ追加できます。", "Nothing set yet. Add one line at a time with + below."},
    {InspectorText::fieldAction, "操作", "Action"},
    {InspectorText::urlTitle, "開くURL", "Address to Open"},
    {InspectorText::urlHelp, "HTTP/HTTPSのみ。{query} はQuorlinへの入力文へ置き換わります。", "HTTP and HTTPS only. {query} becomes the text typed into Quorlin."},
    {InspectorText::urlPlaceholder, "固定URL / 検索URL（{query}=入力文）", "Fixed or search address ({query} = input)"},
    {InspectorText::urlTooltip, "URLだけなら固定ページを開きます。入力文を渡す場合だけ、URL内の検索語の位置へ {query} を入れます。", "An address alone opens a fixed page. To hand over the input, put {query} where the search term goes."},
    {InspectorText::applicationTitle, "開くアプリ", "App to Open"},
    {InspectorText::applicationHelp, "アプリを選択します。対象アプリの画面構造は読み取りません。", "Choose an app. Its windows are never read."},
    {InspectorText::keysTitle, "押すショートカット", "Shortcut to Press"},
    {InspectorText::keysHelp, "欄をクリックし、BetterTouchToolや対象アプリですでに使っているキーをそのまま押してください。", "Click the field and press the keys you already use in BetterTouchTool or in the app."},
    {InspectorText::usedShortcuts, "このQuorlinで使ったショートカット", "Shortcuts used in this Quorlin"},
    {InspectorText::waitTitle, "待ち時間", "Wait"},
    {InspectorText::waitHelp, "アプリの起動や画面切替が間に合わない時だけ長くします。0〜10秒。", "Make it longer only when an app start or a screen change is not ready in time. 0–10 s."},
    {InspectorText::copyTitle, "コピーする内容", "Text to Copy"},
    {InspectorText::copyHelp, "{query} の位置に入力本文が入り、クリップボードへコピーします。", "The input goes where {query} is, and the text is copied to the clipboard."},
    {InspectorText::pasteTitle, "貼り付ける内容", "Text to Paste"},
    {InspectorText::pasteHelp, "{query} の位置に、Quorlinへ入力した本文が入ります。貼り付け後は送信しません。", "The text typed into Quorlin goes where {query} is. Nothing is sent after pasting."},
    {InspectorText::searchTitle, "検索する内容", "Text to Search"},
    {InspectorText::searchHelp, "{query} の位置に、Quorlinへ入力した本文が入ります。", "The text typed into Quorlin goes where {query} is."},
    {InspectorText::noteTitle, "メモへ保存する内容", "Text to Save as a Note"},
    {InspectorText::noteHelp, "Appleメモの設定済みフォルダへ保存します。{query} が入力本文です。", "Saved in the Apple Notes folder you set up. {query} is the input text."},
    {InspectorText::notionTitle, "Notionへ記録する内容", "Text to Record in Notion"},
    {InspectorText::notionHelp, "設定したNotionページまたはデータベースへ記録します。{query} が入力本文です。", "Recorded in the Notion page or database you set up. {query} is the input text."},
    {InspectorText::reminderTitle, "リマインダーの内容", "Reminder"},
    {InspectorText::reminderHelp, "日付を含む自然文も解析し、登録前の確認画面を開きます。", "Plain sentences with dates are understood; a confirmation opens before it is added."},
    {InspectorText::eventTitle, "予定の内容", "Event"},
    {InspectorText::eventHelp, "日付や時刻を含む自然文も解析し、登録前の確認画面を開きます。", "Plain sentences with dates and times are understood; a confirmation opens before it is added."},
    {InspectorText::scriptTitle, "承認済みスクリプト", "Approved Script"},
    {InspectorText::scriptHelp, "QuorlinのScriptsフォルダ内だけを実行できます。", "Only scripts inside Quorlin’s Scripts folder can run."},
    {InspectorText::pickSite, "登録済みサイトから選ぶ", "Choose a Site…"},
    {InspectorText::pickApplication, "アプリを選択", "Choose an App…"},
    {InspectorText::useQuery, "入力本文 {query} を使う", "Use the Input {query}"},
    {InspectorText::nextActions, "次の操作候補", "Suggested Next Actions"},
    {InspectorText::editHotkeys, "ホットキーを編集", "Edit Hotkeys"},
    {InspectorText::applyToBlock, "このブロックへ設定", "Set on This Block"},
    {InspectorText::insertAfter, "推奨待機とショートカットを次へ追加", "Add the Recommended Wait and Shortcut Next"},
    {InspectorText::official, "公式確認済み", "Officially confirmed"},
    {InspectorText::localPreset, "端末向け候補", "Local preset"},
};
// clang-format on

} // namespace

// Gives the text for a key in the requested language. The language is passed on every call and
// nothing is remembered here, so a widget that keeps the returned string does not follow a later
// change of language by itself; it has to ask again. EditableStringList, for one, stores its
// language and asks for the remove button's tooltip each time it rebuilds its rows.
QString inspectorText(InspectorText key, AppLanguage language, const QStringList& arguments)
{
    return tableText(kTexts, key, language, arguments);
}

// Tells whether the table and the keys agree, without looking up or showing any text. It returns a
// plain bool and stops nothing by itself, so the caller has to act on false. Run it after adding,
// moving or deleting a key or a row.
bool inspectorTextTableIsComplete()
{
    // The count is compared as well because rows in the right order can still end too early. The
    // table has 55 rows, so localPreset must have the value 54. With keys numbered in sequence, a
    // key inserted before it without a row raises it to 55, and 55 rows no longer equal 56. A key
    // added after localPreset together with its row gives 56 rows against 55, so this line must
    // then name the new last key.
    return TextTable::isInKeyOrder(kTexts) &&
           std::size(kTexts) == std::size_t(InspectorText::localPreset) + 1;
}
