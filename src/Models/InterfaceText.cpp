/*
 * Keeps the interface texts in one constant table and answers two sorts of question about them.
 * Code that knows the key asks text() for the wording in a language, with or without arguments.
 * Code that holds only a Japanese text asks for its English form through one of two lookups, one
 * for whole texts and one for view keys. The first such call builds the indexes for all of these
 * from the table, and they stay unchanged for the rest of the run. A row's use decides which
 * reverse lookup, if either, can find it.
 */
#include "Models/InterfaceText.h"

#include "Models/TextTable.h"

#include <QHash>

#include <array>

namespace {

// Says which reverse index a row enters while tables() is being built. It has no effect on lookup
// by key, which works for all three. Choosing keyOnly means that a caller holding just the
// Japanese text gets no translation: “1つ増やす” is found through UiText::editStepUp but by neither of
// the reverse lookups.
enum class Use {
    wholeText, // also found by its Japanese text through AppLanguage::localized()
    viewKey,   // also found by its Japanese text through LocalizedViewText
    keyOnly,
};

// One row of the table. It holds plain pointers to string literals, so the whole table can be
// constexpr and needs no construction at start-up; the strings are decoded from UTF-8 when they
// are indexed or asked for. The two forms sit side by side, so a changed sentence can be checked
// against its translation, including the numbered places.
struct Entry {
    // Also the row's slot in Tables::byKey, so rows may stand in an order other than that of the
    // enum.
    UiText key;
    Use use;
    // Serves as the text to show and, for wholeText and viewKey rows, also as the search key.
    // Changing even its punctuation changes what the reverse lookups match: “設定” gives “Settings”,
    // while “設定…” is a separate row that gives “Settings…”.
    const char* japanese;
    const char* english; // nullptr: the same in both languages
};

// Whole texts: punctuation, full-width characters, spaces and the ellipsis belong to the text.
// clang-format off
constexpr Entry kTexts[] = {
    // The language table: also translated by whole text through AppLanguage::localized().
    {UiText::dashboard, Use::wholeText, "ダッシュボード", "Dashboard"},
    {UiText::updateInstallInstruction, Use::wholeText,
     "ダウンロードしたファイルを開き、"
     "Quorlin を「アプリケーション」へドラッグして置き換えてください。"
     "登録した項目と設定はそのまま引き継がれます。",
     "Open the downloaded file and drag Quorlin to Applications to replace it. Your registered items "
     "and settings stay as they are."},
    {UiText::updateDownload, Use::wholeText, "ダウンロード", "Download"},
    {UiText::updateLater, Use::wholeText, "あとで", "Later"},
    {UiText::updateSkipVersion, Use::wholeText, "この版はスキップ", "Skip This Version"},
    {UiText::periodLast7Days, Use::wholeText, "直近7日間", "Last 7 days"},
    {UiText::periodLast30Days, Use::wholeText, "直近30日間", "Last 30 days"},
    {UiText::periodLast90Days, Use::wholeText, "直近90日間", "Last 90 days"},
    {UiText::periodAllTime, Use::wholeText, "これまでの累計", "All time"},
    {UiText::notFound, Use::wholeText, "見つかりません", "Not found"},
    {UiText::notAvailableForAllTime, Use::wholeText, "累計では集計できません", "Not available for All Time"},
    {UiText::busiestDayAndHour, Use::wholeText, "いちばん多い曜日と時間帯", "Busiest day and hour"},
    {UiText::openedAtLeastOnce, Use::wholeText, "期間中に1回以上開いたもの", "Opened at least once in this period"},
    {UiText::imageNotCreated, Use::wholeText, "画像を作れませんでした。", "Couldn’t create the image."},
    {UiText::imageCopied, Use::wholeText, "画像をコピーしました。", "Image copied."},
    {UiText::imageSaved, Use::wholeText, "画像を保存しました。", "Image saved."},
    {UiText::notFoundNotInLauncher, Use::wholeText,
     "見つかりません（ランチャーには出ません）",
     "Not found (not shown in the launcher)"},
    {UiText::kindApplications, Use::wholeText, "アプリ", "Applications"},
    {UiText::kindWebsites, Use::wholeText, "Webサイト", "Websites"},
    {UiText::kindHotkeys, Use::wholeText, "ホットキー", "Hotkeys"},
    {UiText::kindCommands, Use::wholeText, "コマンド", "Commands"},
    {UiText::kindCalendarNotes, Use::wholeText, "予定・メモ", "Calendar & Notes"},
    {UiText::settings, Use::wholeText, "設定", "Settings"},
    {UiText::settingsGeneral, Use::wholeText, "基本", "General"},
    {UiText::settingsDisplay, Use::wholeText, "表示", "Display"},
    {UiText::settingsSearch, Use::wholeText, "検索", "Search"},
    {UiText::settingsIntegrations, Use::wholeText, "連携", "Integrations"},
    {UiText::settingsGuide, Use::wholeText, "使い方", "Guide"},
    {UiText::kindsShownInResults, Use::wholeText, "検索結果に出す種類", "Kinds shown in results"},
    {UiText::kindChipShownHelp, Use::wholeText, "検索結果に出しています。クリックで外します", "Shown in results. Click to hide"},
    {UiText::kindChipHiddenHelp, Use::wholeText,
     "検索結果に出していません。クリックで出します",
     "Hidden from results. Click to show"},
    {UiText::chipOn, Use::wholeText, "オン", "On"},
    {UiText::chipOff, Use::wholeText, "オフ", "Off"},
    {UiText::filesAndFolders, Use::wholeText, "ファイルとフォルダ", "Files and Folders"},
    {UiText::activity, Use::wholeText, "実行履歴", "Activity"},
    {UiText::snippets, Use::wholeText, "スニペット", "Snippets"},
    {UiText::clipboard, Use::wholeText, "クリップボード", "Clipboard"},
    {UiText::searchPlaceholder, Use::wholeText,
     "アプリ、ファイル、または指示を入力…",
     "Search apps, files, or type an action…"},
    {UiText::menuOpenQuorlin, Use::wholeText, "Quorlinを開く", "Open Quorlin"},
    {UiText::menuSettings, Use::wholeText, "設定…", "Settings…"},
    {UiText::menuRestart, Use::wholeText, "再起動", "Restart"},
    {UiText::menuQuit, Use::wholeText, "終了", "Quit"},
    {UiText::menuEdit, Use::wholeText, "編集", "Edit"},
    {UiText::editUndo, Use::wholeText, "取り消す", "Undo"},
    {UiText::editCut, Use::wholeText, "カット", "Cut"},
    {UiText::editCopy, Use::wholeText, "コピー", "Copy"},
    {UiText::editPaste, Use::wholeText, "ペースト", "Paste"},
    {UiText::editSelectAll, Use::wholeText, "すべて選択", "Select All"},
    {UiText::editStepUp, Use::keyOnly, "1つ増やす", "Step Up"},
    {UiText::editStepDown, Use::keyOnly, "1つ減らす", "Step Down"},
    {UiText::pasteShortened, Use::keyOnly,
     "貼り付けた文字が長すぎるため、この欄に入る分だけを貼り付けました。",
     "The pasted text was too long; only what fits in this field was pasted."},
    {UiText::pasteRefused, Use::keyOnly,
     "この欄はいっぱいのため、貼り付けませんでした。",
     "This field is full, so nothing was pasted."},
    {UiText::pasteUnreadableCharacters, Use::keyOnly,
     "貼り付けた文字の一部を読み取れなかったため、「�」で置き換えました。",
     "Some pasted characters couldn’t be read and were replaced with “�”."},
    {UiText::pasteNotAnswered, Use::keyOnly,
     "クリップボードを持つアプリが時間内に応答しなかったため、貼り付けませんでした。",
     "The app holding the clipboard didn’t respond in time, so nothing was pasted."},
    {UiText::pasteOwnerGone, Use::keyOnly,
     "クリップボードを持つアプリが受け渡しの途中で終了したため、貼り付けませんでした。",
     "The app holding the clipboard quit while handing it over, so nothing was pasted."},
    {UiText::dropNotAnswered, Use::keyOnly,
     "ドラッグ元のアプリが時間内に応答しなかったため、ドロップしたものを受け取れませんでした。",
     "The app you dragged from didn’t respond in time, so nothing was dropped."},
    {UiText::dropSourceGone, Use::keyOnly,
     "ドラッグ元のアプリが受け渡しの途中で終了したため、ドロップしたものを受け取れませんでした。",
     "The app you dragged from quit while handing it over, so nothing was dropped."},
    {UiText::dropNotHandedOver, Use::keyOnly,
     "ドラッグ元のアプリがドロップしたものを渡さなかったため、受け取れませんでした。",
     "The app you dragged from didn’t hand over what was dropped, so nothing was dropped."},
    {UiText::pasteDroppedForTyping, Use::keyOnly,
     "貼り付けの受け取りが間に合わず、入力を続けたため、貼り付けをやめました。",
     "The paste didn’t arrive before you went on typing, so it was dropped."},
    {UiText::shortcutCommandNotRun, Use::keyOnly, "「%1」を実行しませんでした", "Didn’t Run “%1”"},
    {UiText::shortcutClipboardNotAnswered, Use::keyOnly,
     "クリップボードを持つアプリが時間内に応答しなかったため、入力にするテキストを受け取れませんでした。",
     "The app holding the clipboard didn’t respond in time, so its text couldn’t be taken as the input."},
    {UiText::shortcutClipboardOwnerGone, Use::keyOnly,
     "クリップボードを持つアプリが受け渡しの途中で終了したため、入力にするテキストを受け取れませんでした。",
     "The app holding the clipboard quit while handing it over, so its text couldn’t be taken as the input."},
    {UiText::restartFailed, Use::wholeText, "Quorlinを再起動できませんでした", "Couldn’t Restart Quorlin"},
    {UiText::alreadyRunningForDataFolder, Use::keyOnly,
     "Quorlinはこのデータフォルダですでに動いています",
     "Quorlin Is Already Running for This Data Folder"},
    {UiText::alreadyRunningForDataFolderDetail, Use::keyOnly,
     "同じデータフォルダ（%1）を使うQuorlinが、別のログインかセッションで動いています%2。"
     "二つが同時に動くと互いの保存を書き消してしまうため、こちらは起動しません。"
     "動いている方を終了してから、もう一度開いてください。",
     "Another Quorlin is running with the same data folder (%1), in another login or session%2. "
     "Two at once would write over each other’s changes, so this one doesn’t start. "
     "Quit the running one, then open Quorlin again."},
    {UiText::alreadyRunningHolder, Use::keyOnly, "（%2のプロセス%1）", " (process %1 on %2)"},
    {UiText::cannotStart, Use::keyOnly, "Quorlinを起動できません", "Quorlin Can’t Start"},
    {UiText::dataFolderLockIsALinkDetail, Use::keyOnly,
     "データフォルダのロックファイル（%1）が、ファイルではなくリンクになっています。"
     "リンク先を書き換えないよう、Quorlinは起動しません。"
     "このリンクを取り除いてから（リンク先のファイルはそのまま残ります）、もう一度開いてください。",
     "The data folder’s lock file (%1) is a link, not a file. "
     "So as not to write over what it leads to, Quorlin doesn’t start. "
     "Remove the link (the file it leads to stays as it is), then open Quorlin again."},
    {UiText::dataFolderLockIsNotAFileDetail, Use::keyOnly,
     "データフォルダのロックファイル（%1）が、ファイルではなく名前付きパイプやフォルダなどになっています。"
     "ほかのQuorlinがこのデータフォルダで動いていないことを確かめられないため、Quorlinは起動しません。"
     "これを取り除いてから、もう一度開いてください。",
     "The data folder’s lock file (%1) is not a file but a named pipe, a folder or the like. "
     "As Quorlin can’t make sure that no other Quorlin runs on this data folder, it doesn’t start. "
     "Remove it, then open Quorlin again."},
    {UiText::noDisplayNamedDetail, Use::keyOnly,
     "Quorlinを表示するディスプレイがありません（DISPLAYが空で、-displayの指定もありません）。"
     "デスクトップのセッションから開くか、仮想ディスプレイを用意するscripts/runで開いてください。",
     "There’s no display to show Quorlin on (DISPLAY is empty, and no -display is given). "
     "Open Quorlin from a desktop session, or with scripts/run, which starts a virtual display."},
    {UiText::displayUnreachableDetail, Use::keyOnly,
     "ディスプレイ %1 に接続できません。そのディスプレイはもう閉じているかもしれません"
     "（転送していたSSHの接続が終わったあとなど）。"
     "いま使っているディスプレイをDISPLAYか-displayで指定して、もう一度開いてください。",
     "Quorlin can’t connect to display %1. It may be gone (after the SSH session that forwarded it "
     "ended, say). Name the display you use now with DISPLAY or -display, then open Quorlin again."},
    {UiText::dataFolderLockCannotBeOpenedDetail, Use::keyOnly,
     "データフォルダのロックファイル（%1）を開く権限がありません。"
     "管理者として（sudoなどで）起動したQuorlinが作ったファイルかもしれません。"
     "ほかのQuorlinがこのデータフォルダで動いていないことを確かめられないため、Quorlinは起動しません。"
     "そのQuorlinを終了し、このファイルを取り除いてから、もう一度開いてください。",
     "Quorlin isn’t allowed to open the data folder’s lock file (%1). A Quorlin started as another user "
     "(with sudo, say) may have made it. As Quorlin can’t make sure that no other Quorlin runs on this "
     "data folder, it doesn’t start. Quit that Quorlin, remove the file, then open Quorlin again."},
    {UiText::callWordFileUnreadable, Use::wholeText,
     "呼び出し語の設定ファイルを読めませんでした。既定の語で動作しています。",
     "Couldn’t read the call word settings file. The default words are in use."},
    {UiText::hotKeyRegistrationFailedDetail, Use::wholeText,
     "Spotlightなどが使用している可能性があります。"
     "Quorlinの設定で別のホットキーを選ぶか、"
     "macOSのキーボードショートカット設定を変更してください。",
     "Spotlight or another app may already use this shortcut. Choose another shortcut in Quorlin "
     "Settings or change it in macOS Keyboard Shortcuts."},
    {UiText::openSettings, Use::wholeText, "設定を開く", "Open Settings"},
    {UiText::later, Use::wholeText, "後で", "Later"},
    {UiText::webPolicyAlwaysAsk, Use::wholeText, "毎回確認する（推奨）", "Always ask (Recommended)"},
    {UiText::webPolicyRunImmediately, Use::wholeText, "選択後すぐ実行", "Run immediately after selection"},
    {UiText::inputModeKeepCurrent, Use::wholeText, "現在の入力方法を維持", "Keep current input source"},
    {UiText::inputModeAlphabet, Use::wholeText, "英字入力で開始", "Start with ABC input"},
    {UiText::sortByDateAdded, Use::wholeText, "登録順", "Date added"},
    {UiText::sortByName, Use::wholeText, "名前順", "Name"},
    {UiText::sortByURL, Use::wholeText, "URL順", "URL"},
    {UiText::appleNotes, Use::wholeText, "Appleメモ", "Apple Notes"},
    {UiText::saveToNotes, Use::wholeText, "メモに保存", "Save to Notes"},
    {UiText::googleSearch, Use::wholeText, "Google検索", "Google Search"},
    {UiText::webSearchCustomURL, Use::wholeText, "Web検索（URL指定）", "Web Search (Custom URL)"},
    {UiText::stepCopyToClipboard, Use::wholeText, "クリップボードへコピー", "Copy to Clipboard"},
    {UiText::stepCreateReminder, Use::wholeText, "リマインダーを作成", "Create Reminder"},
    {UiText::stepCreateCalendarEvent, Use::wholeText, "予定を作成", "Create Calendar Event"},
    {UiText::runCommand, Use::wholeText, "コマンドを実行", "Run Command"},
    {UiText::stepOpenApplication, Use::wholeText, "アプリを開く", "Open Application"},
    {UiText::sendTextToApplication, Use::wholeText, "アプリへ文章を渡す", "Send Text to Application"},
    {UiText::submissionAskEachTime, Use::wholeText,
     "毎回、貼り付けだけ／送信までを選ぶ",
     "Choose paste only or submit each time"},
    {UiText::submissionPasteAndStop, Use::wholeText, "貼り付けて停止", "Paste and stop"},
    {UiText::submissionSubmitAutomatically, Use::wholeText, "自動で送信", "Submit automatically"},
    {UiText::codexCurrentTask, Use::wholeText, "Codex（開いているタスク）", "Codex (Current Task)"},
    {UiText::codexNewTask, Use::wholeText, "Codex（新しいタスク）", "Codex (New Task)"},
    {UiText::notionSearch, Use::wholeText, "Notion検索", "Notion Search"},
    {UiText::anotherApplication, Use::wholeText, "別のアプリ", "Another Application"},
    {UiText::stepOpenWebPage, Use::wholeText, "Webページを開く", "Open Web Page"},
    {UiText::stepKeyboardShortcut, Use::wholeText, "キーボードショートカット", "Keyboard Shortcut"},
    {UiText::stepWait, Use::wholeText, "指定した秒数待つ", "Wait"},
    {UiText::stepPasteInputText, Use::wholeText, "入力文を貼り付ける", "Paste Input Text"},
    {UiText::stepSearchWithGoogle, Use::wholeText, "Googleで検索", "Search with Google"},
    {UiText::stepSearchInBrowser, Use::wholeText, "ブラウザで検索", "Search in Browser"},
    {UiText::stepSaveToAppleNotes, Use::wholeText, "Appleメモに保存", "Save to Apple Notes"},
    {UiText::stepSaveToNotion, Use::wholeText, "Notionへ記録", "Save to Notion"},
    {UiText::stepApprovedScript, Use::wholeText, "承認済みスクリプト", "Approved Script"},
    {UiText::anyInput, Use::wholeText, "すべての入力", "Any Input"},
    {UiText::noWords, Use::wholeText, "言葉なし", "No Words"},
    {UiText::notSet, Use::wholeText, "未設定", "Not Set"},

    // Launcher view keys: also resolved by LocalizedViewText.
    {UiText::viewClearQuery, Use::viewKey, "入力をすべて消去", "Clear input"},
    {UiText::viewHintMove, Use::viewKey, "↑↓ / Space 移動", "↑↓ / Space Move"},
    {UiText::viewHintRun, Use::viewKey, "↩ / クリック 実行", "↩ / Click Run"},
    {UiText::viewHintClose, Use::viewKey, "esc 閉じる", "esc Close"},
    {UiText::viewUndo, Use::viewKey, "元に戻す", "Undo"},
    {UiText::viewFilterEmpty, Use::keyOnly, "絞り込みに一致する項目はありません", "Nothing matches the filter"},
    {UiText::viewWebsitesLoading, Use::keyOnly, "登録したWebサイトを読み込んでいます…",
     "Loading your websites…"},
    {UiText::viewUndoDismissal, Use::viewKey, "おすすめから外したのを元に戻す", "Undo removing the recommendation"},
    {UiText::viewUnpin, Use::viewKey, "ピン留めを外す", "Unpin"},
    {UiText::viewPin, Use::viewKey, "よく使う項目としてピン留め", "Pin as a favorite"},
    {UiText::viewForgetRecommendation, Use::viewKey,
     "おすすめから外す（登録内容は削除しません）",
     "Remove from recommendations (nothing is deleted)"},
    {UiText::viewMoreActions, Use::viewKey, "その他の操作", "More actions"},
    {UiText::viewRevealInFileManager, Use::viewKey, "Finderで表示", "Show in Finder"},
    {UiText::viewCopyURL, Use::viewKey, "URLをコピー", "Copy URL"},
    {UiText::viewCopyPath, Use::viewKey, "パスをコピー", "Copy Path"},

    // Looked up by key only.
    {UiText::viewHintReveal, Use::keyOnly, "⌘↩ Finder", nullptr},
    {UiText::viewPinAccessibility, Use::keyOnly, "%1のピン留めを切り替える", "Toggle the pin of %1"},
    {UiText::viewForgetAccessibility, Use::keyOnly, "%1をおすすめから外す", "Remove %1 from recommendations"},
    {UiText::viewMoreActionsAccessibility, Use::keyOnly, "%1のその他の操作", "More actions for %1"},
    {UiText::hotKeyRegistrationFailed, Use::keyOnly, "%1 を登録できませんでした", "Couldn’t register %1"},
    {UiText::hotKeyClashMessage, Use::keyOnly, "%1 は macOS の「%2」と同じキーです", "%1 is also used by macOS"},
    {UiText::hotKeyClashDetail, Use::keyOnly,
     "押すと Quorlin ではなく%1が開くことがあります。"
     "macOS 側のキーを外す（システム設定 → キーボード →「キーボードショートカット…」→「%2」→「%3」のチェックを外す）か、"
     "Quorlin の呼び出しキーを変えてください。キーを外しても、"
     "Spotlight はメニューバーの虫めがねから使えます。",
     "Pressing it may open %1 instead of Quorlin. Either turn off the macOS shortcut (System Settings "
     "→ Keyboard → Keyboard Shortcuts… → %2), or use another key for Quorlin. Spotlight itself keeps "
     "working from the menu bar."},
    {UiText::hotKeyClashOpensSpotlight, Use::keyOnly, " Spotlight", "Spotlight"},
    {UiText::hotKeyClashOpensShortcut, Use::keyOnly, "、macOS のショートカット", "the macOS shortcut"},
    {UiText::hotKeyClashSpotlightSection, Use::keyOnly, "Spotlight", nullptr},
    {UiText::hotKeyClashInputSourcesSection, Use::keyOnly, "入力ソース", "Input Sources"},
    {UiText::hotKeyUseSuggested, Use::keyOnly, "%1 に変える", "Use %1"},
    {UiText::openSystemSettings, Use::keyOnly, "システム設定を開く", "Open System Settings"},
    {UiText::buttonRun, Use::keyOnly, "実行", "Run"},
    {UiText::buttonCancel, Use::keyOnly, "キャンセル", "Cancel"},
    {UiText::buttonClose, Use::keyOnly, "閉じる", "Close"},
    {UiText::buttonOK, Use::keyOnly, "OK", nullptr},
    {UiText::buttonPasteAndSubmit, Use::keyOnly, "送信まで実行", "Paste and submit"},
    {UiText::askSubmissionMode, Use::keyOnly, "%1へどう渡しますか？", "How should Quorlin pass this to %1?"},
    {UiText::dontShowAgain, Use::keyOnly, "今後表示しない", "Don’t show this again"},
    {UiText::sectionRecent, Use::keyOnly, "最近使った項目", "Recent"},
    {UiText::sectionPinned, Use::keyOnly, "ピン留め", "Pinned"},
    {UiText::sectionRecommended, Use::keyOnly, "おすすめ", "Recommended"},
    {UiText::pathCopied, Use::keyOnly, "パスをコピーしました", "Path copied"},
    {UiText::urlCopied, Use::keyOnly, "URLをコピーしました", "URL copied"},
    {UiText::registeredIn, Use::keyOnly, "「%1」へ%2を登録しました", nullptr},
    {UiText::linkCheckFailed, Use::keyOnly, "URLを確認してください。httpまたはhttpsのリンクだけ登録できます。",
     "Check the URL. Only http or https links can be added."},
    {UiText::searchAddressFailed, Use::keyOnly,
     "この文字列から検索用のアドレスを作れませんでした。",
     "Couldn’t make a search address from this text."},
    {UiText::openFailed, Use::keyOnly, "開けませんでした。対応するアプリが見つかりません。",
     "Couldn’t open it: the desktop has no program for it."},
    {UiText::revealFailed, Use::keyOnly, "表示できませんでした。ファイルマネージャが応答しません。",
     "Couldn’t show it: no file manager answered."},
    {UiText::copiedToClipboard, Use::keyOnly, "クリップボードへコピーしました", "Copied to the clipboard"},
    {UiText::copiedAllowPasting, Use::keyOnly,
     "コピーしました。"
     "直接貼り付けるには 設定 ＞ 基本 ＞ 他のアプリへのキー操作 で許可してください。",
     "Copied. To paste directly, allow it in Settings ＞ General ＞ Keys to Other Apps."},
    {UiText::confirmSearchWith, Use::keyOnly, "%1で検索しますか？", "Search with %1?"},
    {UiText::confirmOpenWebPage, Use::keyOnly, "Webページを開きますか？", "Open this web page?"},
    {UiText::confirmCreateCommand, Use::keyOnly, "このコマンドを作成しますか？", "Create this command?"},
    {UiText::commandSaved, Use::keyOnly, "コマンドを保存しました", "Command saved"},
    {UiText::confirmClearClipboardHistory, Use::keyOnly, "クリップボード履歴を消去しますか？", "Clear the clipboard history?"},
    {UiText::cannotBeUndone, Use::keyOnly, "この操作は取り消せません。", "This can’t be undone."},
    {UiText::clipboardHistoryCleared, Use::keyOnly, "クリップボード履歴を消去しました", "Clipboard history cleared"},
    {UiText::sharedCommandBlockedTitle, Use::keyOnly,
     "安全のため、読み込んだコマンドを実行しませんでした",
     "Quorlin didn’t run this shared command"},
    {UiText::sharedCommandFirstRunTitle, Use::keyOnly,
     "読み込んだコマンドを初めて実行します。この手順で実行しますか？",
     "You are running a shared command for the first time. Run it with these steps?"},
    {UiText::sharedCommandApproveAgainTitle, Use::keyOnly,
     "読み込んだコマンドの手順を確かめ直してください。この手順で実行しますか？",
     "This shared command needs your approval again. Run it with these steps?"},
    {UiText::confirmPasteSecret, Use::keyOnly,
     "秘密情報の可能性があります。このコマンドで貼り付けますか？",
     "This may be a secret. Paste it with this command?"},
    {UiText::confirmPasteSecretDetail, Use::keyOnly,
     "パスワード、APIキー、秘密鍵などが含まれていないか確認してください。",
     "Check that it holds no password, API key or private key."},
    {UiText::stoppedTextCopiedTitle, Use::keyOnly, "文章をコピーしました。貼り付けはご自身で", "Text copied — paste it yourself"},
    {UiText::stoppedBeforeKeysTitle, Use::keyOnly, "キー操作の手前で止めました", "Stopped before sending keys"},
    {UiText::commandStoppedTitle, Use::keyOnly, "コマンドが途中で止まりました", "The command stopped partway"},
    {UiText::openFailedTitle, Use::keyOnly, "「%1」を開けませんでした", "Couldn’t open “%1”"},
    {UiText::openFailedNoProgram, Use::keyOnly, "このデスクトップには、これを開くアプリが見つかりません。",
     "The desktop has no program that opens it."},
    {UiText::commandRunWithWarnings, Use::keyOnly, "実行しました（待機不足の警告%1件）", "Done (%1 timing warning(s))"},
    {UiText::commandRun, Use::keyOnly, "コマンドを実行しました", "Command done"},
    {UiText::pinned, Use::keyOnly, "「%1」をピン留めしました", "Pinned “%1”"},
    {UiText::unpinned, Use::keyOnly, "「%1」のピン留めを外しました", "Unpinned “%1”"},
    {UiText::recommendationRemoved, Use::keyOnly,
     "「%1」をおすすめから外しました（削除はしていません）",
     "Removed “%1” from recommendations (nothing was deleted)"},
    {UiText::summarySharedCommandCheck, Use::keyOnly, "共有コマンドの安全確認", nullptr},
    {UiText::summaryPreflightCheck, Use::keyOnly, "実行前チェック", nullptr},
    {UiText::summaryAllSentWithWarnings, Use::keyOnly, "全操作を送信しました。待機不足の警告が%1件あります", nullptr},
    {UiText::summaryAllDone, Use::keyOnly, "Quorlin側の全操作を完了しました", nullptr},
    {UiText::quitRowTitle, Use::keyOnly, "%1を終了", "Quit %1"},
    {UiText::quitRowSubtitle, Use::keyOnly, "起動中 · Enterで終了", "Running · Press Return to quit"},
    {UiText::reviewTheTextYouType, Use::keyOnly, "入力した文章", "the text you type"},
    {UiText::reviewSubmitKeyMark, Use::keyOnly, "  ⚠︎ 送信・確定キー", "  ⚠︎ submit key"},
    {UiText::reviewSecondsSuffix, Use::keyOnly, "秒", " s"},
    {UiText::reviewStepCount, Use::keyOnly,
     "手順は%1件です。下の欄に全文を省略せずに出しています。最後まで確かめてください。",
     "%1 step(s). Every step is shown in full below; scroll to read all of it."},
    {UiText::reviewSubmitKeysNone, Use::keyOnly, "送信・確定キー: なし", "Submit keys: none."},
    {UiText::reviewSubmitKeyEntry, Use::keyOnly, "%1（%2）", "%1 (%2)"},
    {UiText::reviewSubmitKeySeparator, Use::keyOnly, "、", ", "},
    {UiText::reviewSubmitKeys, Use::keyOnly,
     "送信・確定キー: 手順%1。"
     "読み込んだコマンドでは Quorlin が自動で押すことはありません。",
     "Submit keys: step %1. Quorlin never presses them for a shared command."},
    {UiText::reviewNeverSendsInput, Use::keyOnly,
     "読み込んだコマンドは、他のアプリへ文字やキーを自動で送りません。"
     "最初の貼り付け・キー操作の手前で止まり、貼り付ける文章はコピーしておきます。"
     "貼り付けと送信はご自身で行ってください。",
     "Shared commands never type or press keys in other apps. At the first paste or key step, Quorlin "
     "copies the text (if any) and stops; you paste and send it yourself."},
    {UiText::reviewUnknownSender, Use::keyOnly,
     "知らない人から受け取ったファイルなら、中身を確かめるまで実行しないでください。",
     "If you received this file from someone you don’t know, don’t run it until you have checked it."},
    {UiText::reviewCommandName, Use::keyOnly, "コマンド名: ", "Command name: "},
    {UiText::reviewKeywords, Use::keyOnly, "キーワード: ", "Keywords: "},
    {UiText::reviewDescription, Use::keyOnly, "説明: ", "Description: "},
    {UiText::reviewQueryPlaceholder, Use::keyOnly,
     "{query} は、実行するときに入力した文章に置き換わります。",
     "{query} is replaced with the text you type when you run the command."},
    {UiText::blockedScript, Use::keyOnly, "手順%1がスクリプトを実行します。", "Step %1 runs a script."},
    {UiText::blockedTerminal, Use::keyOnly,
     "手順%1がターミナル、または統合ターミナルを持つ開発ツールへ文字やキーを送ります。",
     "Step %1 sends text or keys to a terminal or a developer tool with a built-in terminal."},
    {UiText::blockedUntargetedInput, Use::keyOnly,
     "手順%1が、送り先のアプリやWebページを開く前に文字やキーを送ります。",
     "Step %1 sends text or keys before the command opens the app or web page that should receive "
     "them."},
    {UiText::blockedShortcut, Use::keyOnly,
     "手順%1の「%2」は、アプリの切り替えやシステムの操作につながるキーです。",
     "Step %1 presses %2, which can switch apps or control the system."},
    {UiText::blockedClosing, Use::keyOnly,
     "共有コマンドではこの操作を使えないため、実行しませんでした。コマンドは削除していません。"
     "手順を直すか、自分でコマンドを作り直してください。",
     " Shared commands can’t do this, so Quorlin didn’t run it. The command was not deleted. Edit its "
     "steps, or create the command yourself."},
    {UiText::stoppedTextCopied, Use::keyOnly,
     "読み込んだコマンドは、他のアプリへ文字を自動で入れません。"
     "手順%1の文章をクリップボードにコピーしました。入れたい欄をクリックして ⌘V で貼り付け、"
     "送信はご自身で行ってください。",
     "Shared commands don’t type into other apps. Step %1’s text is on the clipboard: click where it "
     "should go, press ⌘V, and send it yourself."},
    {UiText::stoppedBeforeKeys, Use::keyOnly,
     "読み込んだコマンドは、他のアプリへキーを自動で送らないため、手順%1の手前で止めました。"
     "残りの手順はご自身で行ってください。",
     "Shared commands don’t press keys in other apps, so Quorlin stopped before step %1. Do the "
     "remaining steps yourself."},
    {UiText::confirmSaveToNotion, Use::keyOnly, "Notion「%1」へ記録しますか？", "Save to Notion “%1”?"},
    {UiText::confirmSaveAppleNote, Use::keyOnly, "Appleメモに保存しますか？", "Save to Apple Notes?"},
    {UiText::appleNoteSaved, Use::keyOnly, "Appleメモ（%1／%2）へ保存しました", "Saved to Apple Notes (%1/%2)"},
    {UiText::appleNoteSaveFailed, Use::keyOnly, "Appleメモへ保存できませんでした", "Couldn’t save to Apple Notes"},
    {UiText::notesAccessDenied, Use::keyOnly, "メモへのアクセスが許可されていません", "Quorlin may not use Notes"},
    {UiText::notionSaved, Use::keyOnly, "Notion「%1」へ記録しました", "Saved to Notion “%1”"},
    {UiText::notionTargetMissing, Use::keyOnly, "Notionへ直接保存 でNotionの保存先を設定してください。",
     "Choose where Notion captures go under “Save to Notion directly”."},
    // Errors of the website, icon and call-word stores and of the icon fetcher.
    {UiText::websiteNameMissing, Use::keyOnly, "表示名を入力してください。", "Enter a display name."},
    {UiText::websiteURLInvalid, Use::keyOnly, "URLは http:// または https:// から入力してください。", "Enter a URL that starts with http:// or https://."},
    {UiText::websiteBarUnspaced, Use::keyOnly, "縦線「|」で区切るときは、前後に空白を入れてください（サイト名 | URL）。", "Put a space on each side of the bar “|” (Name | URL)."},
    {UiText::websiteImageInvalid, Use::keyOnly, "PNG、JPEG、HEICなどの画像ファイルを選んでください。", "Choose an image file such as PNG, JPEG or HEIC."},
    {UiText::websiteImageTooLarge, Use::keyOnly, "画像は5MB以下、縦横4096px以下にしてください。", "Use an image of at most 5 MB and 4096 px on each side."},
    {UiText::iconRuleTextMissing, Use::keyOnly, "URLに含まれる文字を入力してください。", "Enter text that the URL contains."},
    {UiText::iconRuleAlreadyRegistered, Use::keyOnly, "「%1」はすでに登録されています。既存ルールを上書きするか確認してください。", "“%1” is already registered. Decide whether to overwrite the existing rule."},
    {UiText::websiteImportEndedByRestore, Use::keyOnly, "初期サイトを復元したため、残りは登録しませんでした。", "The default sites were restored, so the rest were not added."},
    {UiText::websiteImportEndedByRestoreKept, Use::keyOnly, "初期サイトを復元したため、残りは登録しませんでした。登録したサイトは復元前の一覧「%1」に残っています。", "The default sites were restored, so the rest were not added. The sites added are in the earlier list, kept as “%1”."},
    {UiText::applicationNotConfirmed, Use::keyOnly, "対象のアプリを確認できませんでした。", "Couldn’t confirm the application."},
    {UiText::websiteIconNotFound, Use::keyOnly, "このサイトのアイコンが見つかりませんでした。「画像を選択」で設定できます。", "Couldn’t find an icon for this site. You can set one with “Choose Image”."},
    {UiText::websiteIconPrivateAddress, Use::keyOnly, "社内・ローカルのアドレスのため、アイコンは自動で取得しません。「画像を選択」で設定できます。", "Icons aren’t fetched automatically for internal or local addresses. You can set one with “Choose Image”."},
    {UiText::callWordMissing, Use::keyOnly, "呼び出し語を入力してください。", "Enter a call word."},
    {UiText::callWordHasSpace, Use::keyOnly, "呼び出し語に空白は使えません。", "Call words can’t contain spaces."},
    {UiText::callWordTooLong, Use::keyOnly, "呼び出し語は24文字以内にしてください。", "Use at most 24 characters for a call word."},
    {UiText::callWordBadCharacters, Use::keyOnly, "呼び出し語には半角英数字と「-」「_」だけを使えます。", "Call words can use only letters, digits, “-” and “_”."},
    {UiText::updateBackupFailed, Use::keyOnly, "データをバックアップできませんでした", "Couldn’t Back Up Your Data"},
    {UiText::updateBackupFailedDetail, Use::keyOnly,
     "新しい版で使い始める前に、コマンド、Webサイト、スニペットなどのデータをバックアップできませんでした（%1）。"
     "バックアップができるまで、これらへの変更は保存されません。",
     "Quorlin couldn’t back up your commands, websites, snippets and other data before this version uses "
     "them (%1). Changes to them aren’t saved until a backup is made."},
    {UiText::updateBackupTryAgain, Use::keyOnly, "もう一度試す", "Try Again"},
    {UiText::updateBackupSaveWithout, Use::keyOnly, "バックアップなしで保存する", "Save Without a Backup"},
    {UiText::webAddressWithCredentials, Use::keyOnly, "%1 のURLは認証情報を含まない http/https を指定してください。", "Give %1 an http/https URL without credentials."},
};
// clang-format on

constexpr int kKeyCount = int(std::size(kTexts));
// Compares the number of rows with the value of the last key plus one, which relies on UiText
// counting up from 0 without gaps. A key added before webAddressWithCredentials without a row
// raises the right side by one and stops the build. When a key is added after it, that new last
// key must be named here. The check sees only the count; whether one key has two rows is tested
// while the tables are built.
static_assert(kKeyCount == int(UiText::webAddressWithCredentials) + 1, "every key has one entry");

// The indexes made from kTexts. The array answers lookups by key, the two hashes answer lookups by
// Japanese text. The hashes are separate because their matching differs, and because a caller
// asking for one sort must not be given a text of the other: “元に戻す” is a view key, so the
// whole-text lookup does not find it.
struct Tables {
    // The braces set all slots to null. Both the duplicate check during building and the
    // missing-row check in text() depend on that. The pointers lead into kTexts, which lives as
    // long as the program, so nothing here owns or frees an entry.
    std::array<const Entry*, kKeyCount> byKey{};
    QHash<QString, QString> wholeTexts; // NFC Japanese -> English
    // Japanese as written in the table -> English. The keys are not normalized, unlike those of
    // wholeTexts, so a lookup has to bring the same sequence of code points.
    QHash<QString, QString> viewKeys;
};

// Built on first use; a function-local static is initialised once even when two threads ask at
// the same time.
const Tables& tables()
{
    // The lambda is called on the spot, which lets a loop fill the tables while the finished
    // object is still const. Since nothing writes to it afterwards, later readers need no lock.
    static const Tables built = [] {
        Tables t;
        // One pass over the rows fills all three indexes, so they cannot disagree about which rows
        // exist. The reference matters: the address of each entry is kept below, and a copy made
        // for the loop would be gone after its pass.
        for (const Entry& entry : kTexts) {
            const int index = int(entry.key);
            // Checks that the key fits the array and that its slot is still free. Together with
            // the row count checked at compile time, this means that each key has exactly one row:
            // if one key had two, another would have none. Q_ASSERT is active in debug builds
            // only; without it a second row for a key would take the place of the first, and the
            // key left without a row would read as an empty text.
            Q_ASSERT(index >= 0 && index < kKeyCount && !t.byKey[index]);
            t.byKey[index] = &entry;
            // A null English form means that both languages share the Japanese one, so that is
            // what gets indexed. Without this, fromUtf8 would turn the null pointer into a null
            // string, and a reverse lookup would report a translation that is empty. The rows that
            // use nullptr at present are keyOnly and enter neither hash, so this takes effect once
            // a wholeText or viewKey row has no English form.
            const QString english = QString::fromUtf8(entry.english ? entry.english : entry.japanese);
            if (entry.use == Use::wholeText) {
                // Kana with a sound mark can be written as one code point or as a base letter plus
                // a combining mark: the “ダ” of “ダッシュボード” may be U+30C0, or U+30BF followed by
                // U+3099. Form C turns both into the first, so either spelling finds the row. It
                // leaves full-width characters alone, so “＞” and “>” remain different.
                // englishForWholeText() must use the same form as this line.
                const QString key =
                    QString::fromUtf8(entry.japanese).normalized(QString::NormalizationForm_C);
                // Two wholeText rows with the same Japanese text could not both be reached,
                // because the text is all that a caller supplies; the later would replace the
                // earlier. Where two keys share an English word, their Japanese has to differ, as
                // with “あとで” and “後で”, which both give “Later”. The test runs on the normalized
                // key, so two spellings of one text count as the same.
                Q_ASSERT(!t.wholeTexts.contains(key));
                t.wholeTexts.insert(key, english);
            } else if (entry.use == Use::viewKey) {
                // Inserted without a test for duplicates: of two viewKey rows with the same
                // Japanese text, the later one would win. A keyOnly row reaches neither branch and
                // is found through byKey alone.
                t.viewKeys.insert(QString::fromUtf8(entry.japanese), english);
            }
        }
        // Handing the tables out by value leaves byKey valid, since its pointers refer to kTexts
        // and not to anything inside t.
        return t;
    }();
    return built;
}

} // namespace

namespace InterfaceText {

// Returns the wording for a key, with its numbered places still unfilled: quitRowTitle in English
// is “Quit %1”. Use the overload with arguments for such texts. Japanese is the fallback, both for
// a language other than English and for a row without an English form, so OK and “⌘↩ Finder” read
// alike in both languages.
QString text(UiText key, AppLanguage language)
{
    // at() checks the range in release builds too. A key cast from a bad number, even a negative
    // one, which becomes a huge size_t, raises std::out_of_range and does not read past the array.
    const Entry* entry = tables().byKey.at(std::size_t(key));
    // A slot is null only if its key has no row. The caller then gets a null string, and the null
    // pointer is not followed.
    if (!entry) {
        return {};
    }
    // Both conditions are needed: asking for English alone would pass a null pointer to fromUtf8
    // for rows without an English form, and the text would come out empty instead of in its shared
    // form.
    const bool english = language == AppLanguage::english && entry->english;
    return QString::fromUtf8(english ? entry->english : entry->japanese);
}

// Picks the sentence first and fills it second, so callers pass one argument list whatever the
// language. The numbers allow each language its own order: alreadyRunningHolder puts the process
// %1 before the computer %2 in English and after it in Japanese. A language may also leave an
// argument out, as hotKeyClashMessage does with %2 in English. When editing a sentence, keep the
// meaning of each number the same in both forms.
QString text(UiText key, AppLanguage language, const QStringList& arguments)
{
    // The arguments go in as given; one that is itself wording, such as the text of another key,
    // must already be in the same language.
    return TextTable::fill(text(key, language), arguments);
}

// Translates a complete Japanese text without knowing its key: “検索” gives “Search”. Parts of a
// text do not match, nor do texts that already have their places filled. The empty result means
// that no wholeText row matches, which covers English input, an empty string, and Japanese
// belonging to viewKey or keyOnly rows. The caller decides what to show then.
std::optional<QString> englishForWholeText(const QString& japanese)
{
    const auto& table = tables().wholeTexts;
    // The input gets the same normalization as the stored keys; otherwise text with separate sound
    // marks would miss its row although it looks identical on screen.
    const auto found = table.constFind(japanese.normalized(QString::NormalizationForm_C));
    // Naming the optional type in the second branch gives both branches a common type with
    // std::nullopt. The caller receives its own string, not a reference into the table.
    return found == table.cend() ? std::nullopt : std::optional<QString>(found.value());
}

// Works like englishForWholeText(), but on the view keys: “ピン留めを外す” gives “Unpin”. A launcher text
// marked keyOnly, such as “絞り込みに一致する項目はありません”, is not found here and has to be asked for by its
// UiText key.
std::optional<QString> englishForViewKey(const QString& key)
{
    const auto& table = tables().viewKeys;
    // Compared exactly, code point by code point, to match the way the keys were stored.
    // Normalizing only here could make a key miss if its stored form were not normalized.
    const auto found = table.constFind(key);
    return found == table.cend() ? std::nullopt : std::optional<QString>(found.value());
}

// Counts distinct Japanese texts after normalization, not rows, and leaves out viewKey and keyOnly
// entries. If two wholeText rows shared a text in a build without assertions, they would count
// once.
int wholeTextCount()
{
    return int(tables().wholeTexts.size());
}

// Lists the keys in row order, which is the order of the table and not necessarily that of the
// enum. It gives a caller a way to walk through the texts without naming each key, for example to
// pass each one to text() in both languages.
QList<UiText> tableKeys()
{
    QList<UiText> keys;
    // Reads the rows directly and not the built indexes, so a key with two rows would appear twice
    // in the list and a key without a row would be absent. The indexes could not show the first
    // case, as byKey has a single slot for each key.
    for (const Entry& entry : kTexts) {
        keys.append(entry.key);
    }
    return keys;
}

} // namespace InterfaceText
