/*
 * Holds the library sheet's wording in Japanese and English and hands out one text at a time. The
 * table is a compile-time constant private to this source, so callers reach it through
 * libraryText(), which passes the key, the language and the values for the markers on to the
 * shared table look-up. A change of wording is therefore made in the table alone, without touching
 * the views.
 */
#include "Views/ShortcutLibrary/ShortcutLibraryText.h"

#include "Models/TextTable.h"

namespace {

// Each row gives the key, then the Japanese, then the English text. The rows follow the order of
// the enum, one for each key, so a new key needs its row at the same place. A marker such as %1
// must mean the same value in both languages, wherever the sentence puts it: in importResult %1
// counts services, %2 hot keys and %3 duplicates. webPlaceholder has a null English text, its
// sample address needing no translation.
constexpr TextEntry<LibraryText> kLibraryTexts[] = {
    {LibraryText::services, "アプリ・サービス", "Apps & Services"},
    {LibraryText::add, "追加", "Add"},
    {LibraryText::addHelp, "アプリ・Webサービスを追加", "Add an App or Web Service"},
    {LibraryText::searchPlaceholder, "アプリ名を検索", "Search Apps"},
    {LibraryText::installedSection, "このMacのアプリ", "Apps on This Mac"},
    {LibraryText::addedSection, "追加したアプリ・Webサービス", "Added Apps & Web Services"},
    {LibraryText::bulkRegister, "一括登録", "Bulk Register"},
    {LibraryText::importJSON, "JSONを読み込む", "Import JSON"},
    {LibraryText::saveTemplate, "ひな形JSONを保存", "Save Template JSON"},
    {LibraryText::reloadHelp, "インストール済みアプリを再読み込み", "Reload Installed Apps"},
    {LibraryText::chooseApplication, "アプリを選択", "Choose App"},
    {LibraryText::addWebService, "Webサービスを追加", "Add Web Service"},
    {LibraryText::cancel, "キャンセル", "Cancel"},
    {LibraryText::emptyTitle, "アプリ・サービスを選択", "Select an App or Service"},
    {LibraryText::emptyDescription, "左の一覧からホットキーを確認できます。",
     "Choose one in the list on the left to see its hot keys."},
    {LibraryText::close, "閉じる", "Close"},
    {LibraryText::save, "保存", "Save"},
    {LibraryText::resetToCatalog, "初期値に戻す", "Reset to Defaults"},
    {LibraryText::delete_, "削除", "Delete"},
    {LibraryText::rowPlaceholder, "何が起きるか（例：新しいチャットを開く）",
     "What happens (e.g. opens a new chat)"},
    {LibraryText::deleteRow, "この行を削除", "Delete This Row"},
    {LibraryText::savedHotkeys, "ホットキーを保存しました。", "Hot keys saved."},
    {LibraryText::webService, "Webサービス", "Web Service"},
    {LibraryText::application, "アプリ", "App"},
    {LibraryText::hotkeys, "ホットキー", "Hot Keys"},
    {LibraryText::displayName, "表示名", "Display Name"},
    {LibraryText::webPlaceholder, "https://example.com", nullptr},
    {LibraryText::chooseImage, "画像を選択", "Choose Image"},
    {LibraryText::removeImage, "画像を外す", "Remove Image"},
    {LibraryText::imageCaption, "未設定なら汎用のWebアイコンを表示します。",
     "Without an image, a generic web icon is shown."},
    {LibraryText::applicationLocation, "アプリの場所", "App Location"},
    {LibraryText::invalidWebURL, "http または https のWebサービスURLを入力してください。",
     "Enter an http or https web service URL without a name or password."},
    {LibraryText::chooseAnApplication, "アプリを選択してください。", "Choose an app."},
    {LibraryText::newWebService, "新しいWebサービス", "New Web Service"},
    {LibraryText::deleteTitle, "「%1」を削除しますか？", "Delete \"%1\"?"},
    {LibraryText::deleteMessage,
     "この追加サービスとホットキー設定だけを削除します。アプリ本体には触れません。",
     "Only this added service and its hot keys are deleted. The app itself is not touched."},
    {LibraryText::importPanelTitle, "QuorlinホットキーJSONを読み込む", "Import Quorlin Hot-Key JSON"},
    {LibraryText::templatePanelTitle, "ホットキー一括登録のひな形を保存", "Save the Hot-Key Bulk Template"},
    {LibraryText::imagePanelTitle, "アプリ・サービスの画像を選択", "Choose an Image for the App or Service"},
    {LibraryText::importResult, "%1サービス・%2件を追加しました。重複%3件は変更していません。",
     "Added services: %1, hot keys: %2. Duplicates left unchanged: %3."},
    {LibraryText::templateSaved, "ひな形JSONを保存しました。", "Template JSON saved."},
    {LibraryText::errorPrefix, "エラー：%1", "Error: %1"},
    {LibraryText::selectRow, "%1を選択", "Select %1"},
    {LibraryText::noRows, "該当するものがありません。", "Nothing matches."},
    {LibraryText::emptyLibrary, "まだ登録がありません。", "Nothing registered yet."},
    {LibraryText::pickerSearch, "アプリを検索", "Search Apps"},
    {LibraryText::pickerTitle, "アプリを選択", "Choose an App"},
};

} // namespace

// The arguments belong to the markers by position, so importResult wants three, in the order
// services, hot keys, duplicates, and deleteTitle wants one, the name.
QString libraryText(LibraryText key, AppLanguage language, const QStringList& arguments)
{
    // The language comes from the caller and is not remembered here, so a view that stays open
    // through a language change has to ask again for its texts.
    return tableText(kLibraryTexts, key, language, arguments);
}
