/*
 * Holds a built-in table of shortcut suggestions for known applications and web services, and
 * picks the profiles that suit a workflow step. makeProfiles joins each head to its rows by id,
 * and profiles keeps the result for the rest of the run. matching normalises the step's path or
 * address once, scores each profile by the length of the longest name or host that fits, and
 * returns the profiles sharing the highest score. The cache of lower-case hosts is tied to
 * profiles by index, so the two must keep the same order. The public score functions run the same
 * comparisons for one profile the caller supplies.
 */
#include "Core/Workflow/WorkflowShortcutCatalog.h"

#include "Core/Graphemes.h"

#include <QHash>
#include <QUrl>

namespace WorkflowShortcutCatalog {

namespace {

using V = WorkflowShortcutSuggestion::Verification;

// The hand-written part of a profile, filled by position in makeProfiles. The three lists share
// one type, so a list put in the wrong place still compiles but is scored against the wrong thing;
// an application without hosts or desktop ids needs an explicit empty list to keep the later
// fields in place.
struct ProfileHead {
    // Must equal a key of rowsByProfile exactly, since it is what joins the head to its
    // suggestions.
    const char* id;
    const char* name;
    const char* symbol;
    // Looked for anywhere inside the normalised application path, so a short alias matches more
    // paths than a long one. With this list and desktopEntryIds both empty, as for
    // google-calendar, the profile scores zero for every application and can only be found by
    // host.
    QStringList applicationAliases;
    // Bare host names without scheme or path. Each one also covers its subdomains, so "slack.com"
    // alone would already accept "app.slack.com"; listing the longer host as well raises the
    // score.
    QStringList webHosts;
    // Compared as a whole with the file name, ignoring case, and written without the ".desktop"
    // ending because desktopEntryIdOf removes it.
    QStringList desktopEntryIds;
    const char* sourceURL;
};

// The rows each vendor publishes for its application, in display order.
const QHash<QString, QList<WorkflowShortcutSuggestion>>& rowsByProfile()
{
    // clang-format off
    static const QHash<QString, QList<WorkflowShortcutSuggestion>> rows{
    // notion
    {"notion", {
        {"search", "検索・ページ移動", "command+k", "最近のページやワークスペースを検索", 0.8, V::official},
        {"new-page", "新しいページ", "command+n", "新しいページを作成", 0.8, V::official},
        {"new-window", "新しいウインドウ", "command+shift+n", "別ウインドウでNotionを開く", 0.8, V::official},
        {"new-tab", "新しいタブ", "command+t", "Notion内に新しいタブを作成", 0.7, V::official},
        {"find", "ページ内検索", "command+f", "開いているページ内を検索", 0.5, V::official},
        {"quick-find", "クイック検索", "command+p", "最近開いたページをすばやく検索", 0.6, V::official},
        {"copy-link", "ページリンクをコピー", "command+l", "現在のページURLをコピー", 0.5, V::official},
        {"back", "前のページ", "command+left-bracket", "Notion内の前のページへ戻る", 0.4, V::official},
        {"forward", "次のページ", "command+right-bracket", "Notion内の次のページへ進む", 0.4, V::official},
        {"dark-mode", "ダークモード切替", "command+shift+l", "ライト・ダーク表示を切り替える", 0.4, V::official},
        {"duplicate-block", "選択ブロックを複製", "command+d", "選択しているブロックを複製", 0.4, V::official},
        {"block-menu", "ブロック操作メニュー", "command+slash", "選択ブロックの種類・色・移動メニューを開く", 0.4, V::official},
        {"activate-block", "現在のブロックを実行", "command+return", "ページ・Todo・トグルなど現在のブロックを開閉", 0.4, V::official},
    }},
    // chrome
    {"chrome", {
        {"address", "アドレス・検索欄へ", "command+l", "アドレスバーへフォーカス", 0.7, V::official},
        {"new-tab", "新しいタブ", "command+t", "新しいタブを開いて移動", 0.7, V::official},
        {"new-window", "新しいウインドウ", "command+n", "新しい通常ウインドウを開く", 0.8, V::official},
        {"reopen-tab", "閉じたタブを戻す", "command+shift+t", "直前に閉じたタブを復元", 0.7, V::official},
        {"find", "ページ内検索", "command+f", "現在のページ内を検索", 0.5, V::official},
        {"incognito", "シークレットウインドウ", "command+shift+n", "新しいシークレットウインドウを開く", 0.8, V::official},
        {"close-tab", "タブを閉じる", "command+w", "現在のタブを閉じる", 0.4, V::official},
        {"next-tab", "次のタブ", "command+option+right", "右隣のタブへ移動", 0.4, V::official},
        {"previous-tab", "前のタブ", "command+option+left", "左隣のタブへ移動", 0.4, V::official},
        {"history", "履歴を開く", "command+y", "閲覧履歴を開く", 0.6, V::official},
        {"downloads", "ダウンロードを開く", "command+shift+j", "ダウンロード一覧を開く", 0.6, V::official},
        {"reload", "再読み込み", "command+r", "現在のページを再読み込み", 0.6, V::official},
        {"bookmark", "ブックマーク", "command+d", "現在のページをブックマーク", 0.4, V::official},
        {"last-tab", "最後のタブ", "command+9", "一番右のタブへ移動", 0.4, V::official},
        {"back", "前のページ", "command+left-bracket", "現在のタブを1つ前の履歴へ戻す", 0.4, V::official},
        {"forward", "次のページ", "command+right-bracket", "現在のタブを1つ先の履歴へ進める", 0.4, V::official},
        {"close-window", "ウインドウを閉じる", "command+shift+w", "現在のChromeウインドウを閉じる", 0.4, V::official},
    }},
    // google-calendar
    {"google-calendar", {
        {"create", "新しい予定", "c", "新しい予定の作成画面を開く（Google側でショートカットを有効化）", 1.2, V::official},
        {"search", "予定を検索", "slash", "検索欄へ移動（Google側でショートカットを有効化）", 1.2, V::official},
        {"today", "今日へ移動", "t", "表示を今日へ戻す（Google側でショートカットを有効化）", 1.2, V::official},
        {"previous-range", "前の期間", "p", "前の日・週・月へ移動（Google側でショートカットを有効化）", 0.6, V::official},
        {"next-range", "次の期間", "n", "次の日・週・月へ移動（Google側でショートカットを有効化）", 0.6, V::official},
        {"date", "日付へ移動", "g", "指定日へ移動（Google側でショートカットを有効化）", 1.2, V::official},
        {"save", "予定を保存", "command+s", "予定の詳細画面で保存", 0.5, V::official},
        {"refresh", "更新", "r", "カレンダーを更新", 0.8, V::official},
        {"settings", "設定", "s", "設定画面を開く", 0.8, V::official},
        {"day", "日表示", "1", "日表示へ切り替える", 0.6, V::official},
        {"week", "週表示", "2", "週表示へ切り替える", 0.6, V::official},
        {"month", "月表示", "3", "月表示へ切り替える", 0.6, V::official},
        {"custom", "カスタム表示", "4", "カスタム表示へ切り替える", 0.6, V::official},
        {"agenda", "予定リスト", "5", "予定リスト表示へ切り替える", 0.6, V::official},
        {"year", "年表示", "6", "年表示へ切り替える", 0.6, V::official},
        {"shortcut-help", "ショートカット一覧", "command+slash", "Google Calendarのキー操作一覧を表示", 0.5, V::official},
        {"edit", "予定を編集", "e", "選択中の予定を編集", 0.5, V::official},
        {"delete", "予定を削除", "delete", "選択中の予定を削除", 0.5, V::official},
        {"escape", "前の画面へ", "escape", "ダイアログや予定詳細を閉じる", 0.4, V::official},
    }},
    // google-chat
    {"google-chat", {
        {"new-chat", "新しいチャット", "command+shift+k", "新しい会話を開始", 1.0, V::official},
        {"reply", "返信欄へ", "command+s", "現在の会話の返信欄へフォーカス", 0.7, V::official},
        {"spaces", "スペースを探す", "command+o", "スペース一覧を開く", 0.8, V::official},
        {"create-space", "スペースを作成", "command+i", "新しいスペースを作成", 0.8, V::official},
        {"recent-message", "最新メッセージへ", "command+j", "最新メッセージへフォーカス", 0.6, V::official},
        {"search", "Chatを検索", "slash", "検索欄へ移動", 0.7, V::official},
        {"shortcut-help", "ショートカット一覧", "shift+slash", "利用できるキー操作を表示", 0.5, V::official},
        {"next-popup", "次のポップアップ", "command+period", "次のChatポップアップへ移動", 0.4, V::official},
        {"previous-popup", "前のポップアップ", "command+comma", "前のChatポップアップへ移動", 0.4, V::official},
    }},
    // notion-calendar
    {"notion-calendar", {
        {"help", "ショートカット一覧", "shift+slash", "Notion Calendar内の検索可能な一覧を開く", 0.9, V::official},
        {"new-event", "新しい予定（確認用）", "command+n", "環境や設定で挙動が異なるため、初回は送信前に確認", 0.9, V::localPreset},
    }},
    // firstseed-calendar
    {"firstseed-calendar", {
        {"new-event", "新しい予定", "command+n", "選択中の日付へ新しい予定を作成", 0.9, V::official},
        {"edit", "選択した予定を編集", "return", "選択中の予定を編集", 0.5, V::official},
        {"delete", "選択した予定を削除", "delete", "選択中の予定を削除", 0.5, V::official},
        {"copy-event", "予定をコピー", "command+c", "選択中の予定をコピー", 0.4, V::official},
        {"paste-event", "予定を貼り付け", "command+v", "選択中の日付へコピーした予定を貼り付け", 0.5, V::official},
        {"day", "日表示", "command+1", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"week", "週表示", "command+2", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"month", "月表示", "command+3", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"year", "年表示", "command+4", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"list", "リスト表示", "command+5", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"toggle-reminders", "リマインダー表示を切替", "command+l", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"next", "次の期間", "command+right", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"previous", "前の期間", "command+left", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"today", "今日を表示", "command+t", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
        {"specific-date", "指定日を表示", "command+shift+t", "日付を指定して移動。このMacのFirstSeed Calendarメニューで確認", 0.5, V::localPreset},
        {"zoom-in", "文字を拡大", "command+shift+equal", "このMacのFirstSeed Calendarメニューで確認", 0.3, V::localPreset},
        {"zoom-out", "文字を縮小", "command+minus", "このMacのFirstSeed Calendarメニューで確認", 0.3, V::localPreset},
        {"reload", "再読み込み", "command+r", "このMacのFirstSeed Calendarメニューで確認", 0.6, V::localPreset},
        {"hide-sidebar", "サイドバーを表示／非表示", "command+control+s", "このMacのFirstSeed Calendarメニューで確認", 0.4, V::localPreset},
    }},
    // claude-code-desktop
    {"claude-code-desktop", {
        {"new-session", "新しいセッション", "command+n", "新しいCodeセッションを作成", 0.8, V::official},
        {"shortcut-help", "ショートカット一覧", "command+slash", "Codeタブの全ショートカットを表示", 0.6, V::official},
        {"close-session", "セッションを閉じる", "command+w", "現在のセッションを閉じる", 0.4, V::official},
        {"next-session", "次のセッション", "control+tab", "次のセッションへ移動", 0.4, V::official},
        {"previous-session", "前のセッション", "control+shift+tab", "前のセッションへ移動", 0.4, V::official},
        {"side-chat", "サイドチャット", "command+semicolon", "サイドチャットを開く", 0.6, V::official},
        {"diff", "差分ペイン", "command+shift+d", "差分ペインを表示・非表示", 0.6, V::official},
        {"preview", "プレビューペイン", "command+shift+p", "プレビューペインを表示・非表示", 0.6, V::official},
        {"select-preview", "プレビュー要素を選択", "command+shift+s", "プレビュー上の要素選択を開始", 0.6, V::official},
        {"terminal", "ターミナル", "control+grave", "統合ターミナルを表示・非表示", 0.5, V::official},
        {"view-mode", "表示モードを切替", "control+o", "Normal・Verbose・Summaryを切り替える", 0.4, V::official},
        {"permission-mode", "許可モード", "command+shift+m", "許可モードのメニューを開く", 0.5, V::official},
        {"model-menu", "モデル選択", "command+shift+i", "モデル選択メニューを開く", 0.5, V::official},
        {"effort-menu", "思考量を選択", "command+shift+e", "思考量のメニューを開く", 0.5, V::official},
        {"stop", "実行を停止", "escape", "現在の生成や操作を停止", 0.3, V::official},
    }},
    // claude-code-cli
    {"claude-code-cli", {
        {"external-editor", "外部エディタで編集", "control+g", "入力中の指示を既定エディタで開く", 0.5, V::official},
        {"transcript", "実行詳細を表示", "control+o", "ツール利用を含むトランスクリプト表示を切替", 0.5, V::official},
        {"history", "履歴を検索", "control+r", "過去の指示を逆検索", 0.5, V::official},
        {"tasks", "タスク一覧", "control+t", "タスク一覧を表示・非表示", 0.5, V::official},
        {"redraw", "画面を再描画", "control+l", "入力と履歴を保ったまま画面を再描画", 0.5, V::official},
        {"cancel", "生成を停止", "control+c", "現在の生成や入力を中断", 0.3, V::official},
        {"exit", "セッションを終了", "control+d", "空の入力欄でClaude Codeを終了", 0.3, V::official},
        {"background", "バックグラウンドへ", "control+b", "実行中のタスクをバックグラウンドへ移す", 0.4, V::official},
        {"verbose", "詳細表示", "control+v", "詳細出力を切り替える", 0.4, V::official},
    }},
    // codex
    {"codex", {
        {"shortcut-help", "ショートカット一覧", "command+slash", "Codexで利用できるキー操作の一覧を表示", 0.6, V::official},
        {"new-task", "新しいタスク", "command+n", "Codexの版や設定で変わる可能性があるため初回確認", 0.8, V::localPreset},
        {"paste", "入力欄へ貼り付け", "command+v", "入力欄へフォーカスしている時に貼り付け", 0.5, V::localPreset},
    }},
    // chatgpt
    {"chatgpt", {
        {"chat-bar", "チャットバーを開く", "option+space", "どのアプリからでもChatGPTの入力欄を開く", 0.6, V::official},
        {"stop", "生成を停止", "command+period", "ストリーミング中の応答を停止", 0.3, V::official},
        {"share-screen", "メイン画面を共有", "command+shift+1", "メインディスプレイをChatGPTへ共有", 0.6, V::official},
        {"share-window", "アクティブ画面を共有", "command+shift+2", "現在のウインドウをChatGPTへ共有", 0.6, V::official},
        {"new-chat", "新しいチャット", "command+n", "ChatGPTアプリの版や個人設定により変わる可能性があるため初回確認", 0.8, V::localPreset},
        {"paste", "入力欄へ貼り付け", "command+v", "入力欄へフォーカスしている時に貼り付け", 0.5, V::localPreset},
    }},
    // slack
    {"slack", {
        {"compose", "新しいメッセージ", "command+n", "新しいメッセージの作成を開始", 0.8, V::official},
        {"search", "Slackを検索", "command+g", "ワークスペース内の検索を開始", 0.6, V::official},
        {"browse-dm", "DMを探す", "command+shift+k", "ダイレクトメッセージ一覧を開く", 0.7, V::official},
        {"browse-channel", "チャンネルを探す", "command+shift+l", "チャンネル一覧を開く", 0.7, V::official},
        {"help", "ショートカット一覧", "command+slash", "利用可能なショートカットを表示", 0.5, V::official},
        {"quick-switch", "クイックスイッチ", "command+k", "チャンネルや会話を検索して移動", 0.6, V::official},
        {"threads", "スレッド", "command+shift+t", "スレッド一覧を表示", 0.6, V::official},
        {"mentions", "メンション", "command+shift+m", "メンションとリアクションを表示", 0.6, V::official},
        {"activity", "アクティビティ", "command+shift+a", "アクティビティを表示", 0.6, V::official},
        {"preferences", "設定", "command+comma", "Slack設定を開く", 0.5, V::official},
        {"previous", "前の履歴", "command+left-bracket", "直前に見ていた場所へ戻る", 0.4, V::official},
        {"next", "次の履歴", "command+right-bracket", "次に見ていた場所へ進む", 0.4, V::official},
    }},
    // apple-notes
    {"apple-notes", {
        {"new-note", "新しいメモ", "command+n", "新しいメモを作成", 0.6, V::official},
        {"new-folder", "新しいフォルダ", "command+shift+n", "メモフォルダを作成", 0.6, V::official},
        {"main-window", "メイン画面", "command+0", "メモのメインウインドウを表示", 0.5, V::official},
        {"list-view", "リスト表示", "command+1", "メモをリストで表示", 0.4, V::official},
        {"gallery-view", "ギャラリー表示", "command+2", "メモをギャラリーで表示", 0.4, V::official},
        {"attachments", "添付一覧", "command+3", "添付ファイルの一覧を表示", 0.4, V::official},
        {"search", "メモを検索", "command+option+f", "すべてのメモを検索", 0.5, V::official},
        {"attach", "ファイルを添付", "command+shift+a", "現在のメモへファイルを添付", 0.5, V::official},
        {"link", "Webリンク", "command+k", "Webページへのリンクを追加", 0.4, V::official},
        {"checklist", "チェックリスト", "command+shift+l", "チェックリスト書式を適用", 0.4, V::official},
    }},
    // apple-reminders
    {"apple-reminders", {
        {"new-reminder", "新しいリマインダー", "command+n", "新しい項目を作成", 0.6, V::official},
        {"new-list", "新しいリスト", "command+shift+n", "新しいリストを作成", 0.6, V::official},
        {"new-section", "新しいセクション", "command+option+n", "新しいセクションを作成", 0.5, V::official},
        {"complete", "完了を切替", "command+shift+c", "選択項目の完了・未完了を切り替える", 0.4, V::official},
        {"today", "期限を今日", "command+t", "選択項目の期限を今日に設定", 0.4, V::official},
        {"tomorrow", "期限を明日", "command+option+t", "選択項目の期限を明日に設定", 0.4, V::official},
        {"weekend", "期限を週末", "command+k", "選択項目の期限を今週末に設定", 0.4, V::official},
        {"next-week", "期限を来週", "command+option+k", "選択項目の期限を来週に設定", 0.4, V::official},
        {"flag", "フラグを切替", "command+shift+f", "選択項目のフラグを切り替える", 0.4, V::official},
        {"sidebar", "サイドバーを切替", "command+option+s", "サイドバーを表示・非表示", 0.4, V::official},
    }},
    // safari
    {"safari", {
        {"address", "検索・アドレス欄", "command+l", "スマート検索フィールドへ移動", 0.5, V::official},
        {"find", "ページ内検索", "command+f", "現在のWebページ内を検索", 0.4, V::official},
        {"new-tab", "新しいタブ", "command+t", "新しいタブを開く", 0.6, V::official},
        {"reopen-tab", "閉じたタブを戻す", "command+shift+t", "最後に閉じたタブを開き直す", 0.6, V::official},
        {"next-tab", "次のタブ", "control+tab", "次のタブへ移動", 0.4, V::official},
        {"previous-tab", "前のタブ", "control+shift+tab", "前のタブへ移動", 0.4, V::official},
        {"tab-overview", "タブ一覧", "command+shift+backslash", "タブの概要を表示", 0.5, V::official},
        {"back", "前のページ", "command+left-bracket", "前のWebページへ戻る", 0.4, V::official},
        {"forward", "次のページ", "command+right-bracket", "次のWebページへ進む", 0.4, V::official},
        {"reading-list", "リーディングリスト", "command+control+2", "リーディングリストを表示・非表示", 0.5, V::official},
    }},
    // google-drive
    {"google-drive", {
        {"search", "Driveを検索", "slash", "Driveの検索欄へ移動", 0.7, V::official},
        {"new", "新規作成メニュー", "control+n", "新規作成メニューを開く", 0.7, V::official},
        {"help", "ショートカット一覧", "command+slash", "Driveのキー操作一覧を表示", 0.5, V::official},
        {"open", "選択項目を開く", "return", "選択しているファイルやフォルダを開く", 0.5, V::official},
        {"select-all", "表示項目を全選択", "command+a", "表示中の項目をすべて選択", 0.4, V::official},
        {"share", "選択項目を共有", "command+option+a", "選択項目の共有画面を開く", 0.5, V::official},
        {"move", "選択項目を移動", "command+option+m", "選択項目を別フォルダへ移動", 0.5, V::official},
        {"star", "スターを切替", "command+option+s", "選択項目のスターを切り替える", 0.4, V::official},
        {"copy-url", "URLをコピー", "command+option+l", "選択項目のURLをコピー", 0.4, V::official},
        {"preview", "プレビュー", "command+option+p", "選択項目をプレビュー", 0.5, V::official},
        {"cut", "項目を切り取り", "command+x", "選択項目を移動用に切り取り", 0.4, V::official},
        {"settings", "設定メニュー", "command+shift+s", "Driveの設定メニューを開く", 0.5, V::official},
    }},
    // apple-calendar
    {"apple-calendar", {
        {"new-event", "新しい予定", "command+n", "新しい予定を作成", 0.7, V::official},
        {"search", "予定を検索", "command+f", "予定の検索欄へ移動", 0.5, V::official},
        {"today", "今日へ移動", "command+t", "今日の日付へ移動", 0.5, V::official},
        {"specific-date", "日付を指定", "command+shift+t", "指定日へ移動", 0.5, V::official},
        {"month", "月表示", "command+3", "カレンダーを月表示へ切替", 0.5, V::official},
        {"day", "日表示", "command+1", "カレンダーを日表示へ切替", 0.5, V::official},
        {"week", "週表示", "command+2", "カレンダーを週表示へ切替", 0.5, V::official},
        {"year", "年表示", "command+4", "カレンダーを年表示へ切替", 0.5, V::official},
        {"refresh", "カレンダーを更新", "command+r", "カレンダーアカウントを更新", 0.6, V::official},
        {"edit", "予定を編集", "command+e", "選択中の予定を編集", 0.5, V::official},
        {"info", "予定情報", "command+i", "選択中の予定情報を表示", 0.5, V::official},
        {"next-period", "次の期間", "command+right", "次の日・週・月・年へ移動", 0.4, V::official},
        {"previous-period", "前の期間", "command+left", "前の日・週・月・年へ移動", 0.4, V::official},
    }},
    };
    // clang-format on
    return rows;
}

// Builds the full profiles from the heads and rowsByProfile. The order of the heads becomes the
// order of profiles, of the lower-case host cache and of the results matching returns, so moving
// an entry changes which of several equally good profiles comes first.
QList<WorkflowShortcutProfile> makeProfiles()
{
    // Aliases are lower-case; desktop-file ids name the Linux builds of the same programs.
    const QList<ProfileHead> heads{
        {"notion",
         "Notion",
         "square.grid.2x2",
         {"notion"},
         {"notion.so", "notion.com"},
         {},
         "https://www.notion.com/help/keyboard-shortcuts"},
        {"chrome",
         "Google Chrome",
         "globe",
         {"google chrome", "chrome"},
         {},
         {"google-chrome", "com.google.Chrome"},
         "https://support.google.com/chrome/answer/157179"},
        {"google-calendar",
         "Google Calendar",
         "calendar",
         {},
         {"calendar.google.com"},
         {},
         "https://support.google.com/calendar/answer/37034"},
        {"google-chat",
         "Google Chat",
         "message",
         {"google chat"},
         {"chat.google.com"},
         {},
         "https://support.google.com/chat/answer/7649127"},
        {"notion-calendar",
         "Notion Calendar",
         "calendar.badge.clock",
         {"notion calendar"},
         {"calendar.notion.so"},
         {},
         "https://www.notion.com/help/notion-calendar-keyboard-shortcuts"},
        {"firstseed-calendar",
         "FirstSeed Calendar",
         "calendar.badge.plus",
         {"firstseed calendar"},
         {"firstseedcalendar.com"},
         {},
         "https://firstseedcalendar.com/help/keyboard-shortcuts"},
        {"claude-code-desktop",
         "Claude Code Desktop",
         "terminal",
         {"claude"},
         {"claude.ai"},
         {},
         "https://docs.claude.com/en/docs/claude-code/desktop"},
        {"claude-code-cli",
         "Claude Code（ターミナル）",
         "apple.terminal",
         {"terminal", "iterm", "warp"},
         {},
         {"org.gnome.Terminal", "org.gnome.Console", "org.kde.konsole", "xterm", "kitty", "Alacritty",
          "dev.warp.Warp"},
         "https://docs.claude.com/en/docs/claude-code/interactive-mode"},
        {"codex",
         "Codex",
         "chevron.left.forwardslash.chevron.right",
         {"codex"},
         {},
         {},
         "https://developers.openai.com/codex/"},
        {"chatgpt",
         "ChatGPT",
         "bubble.left.and.bubble.right",
         {"chatgpt"},
         {"chatgpt.com"},
         {},
         "https://help.openai.com/en/articles/9275200-using-the-chatgpt-macos-app"},
        {"slack",
         "Slack",
         "number",
         {"slack"},
         {"slack.com", "app.slack.com"},
         {"slack", "com.slack.Slack"},
         "https://slack.com/help/articles/201374536-Slack-keyboard-shortcuts"},
        {"apple-notes",
         "Appleメモ",
         "note.text",
         {"notes", "メモ"},
         {},
         {},
         "https://support.apple.com/guide/notes/keyboard-shortcuts-apd46c25187e/mac"},
        {"apple-reminders",
         "Appleリマインダー",
         "checklist",
         {"reminders", "リマインダー"},
         {},
         {},
         "https://support.apple.com/guide/reminders/keyboard-shortcuts-remh4e9ec2b4/mac"},
        {"safari",
         "Safari",
         "safari",
         {"safari"},
         {},
         {},
         "https://support.apple.com/guide/safari/keyboard-and-other-shortcuts-cpsh003/mac"},
        {"google-drive",
         "Google Drive",
         "externaldrive",
         {"google drive"},
         {"drive.google.com"},
         {},
         "https://support.google.com/drive/answer/2563044"},
        {"apple-calendar",
         "Appleカレンダー",
         "calendar",
         {"calendar"},
         {},
         {},
         "https://support.apple.com/guide/calendar/keyboard-shortcuts-icl1009/mac"},
    };
    QList<WorkflowShortcutProfile> built;
    for (const ProfileHead& head : heads) {
        // The rows are fetched with QHash::value, which gives an empty list for an unknown key. A
        // head whose id has no rows therefore still becomes a profile that can match, only without
        // suggestions, and nothing reports it. The text goes through fromUtf8 because some names
        // are Japanese.
        WorkflowShortcutProfile profile{QString::fromUtf8(head.id),
                                        QString::fromUtf8(head.name),
                                        QString::fromUtf8(head.symbol),
                                        head.applicationAliases,
                                        head.webHosts,
                                        head.desktopEntryIds,
                                        QUrl(QString::fromUtf8(head.sourceURL)),
                                        QStringLiteral("公式ヘルプ"),
                                        rowsByProfile().value(QString::fromUtf8(head.id))};
        built.append(profile);
    }
    return built;
}

} // namespace

// Brings paths and aliases to a common form: lower case, with hyphens and underscores as spaces.
// "google-chrome" thus contains the alias "google chrome". Dots are kept, so "com.google.Chrome"
// becomes "com.google.chrome", which contains "chrome" but not "google chrome". Both sides of a
// comparison must go through here.
QString applicationWords(const QString& text)
{
    QString words = text.toLower();
    words.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    return words;
}

// Takes the last path component in lower case and drops a ".desktop" ending, so
// "/usr/share/applications/com.slack.Slack.desktop" gives "com.slack.slack". Another ending stays:
// "Slack.app" gives "slack.app", which is not equal to the id "slack". A path ending in a slash
// gives an empty string, which no id matches because empty ids are skipped.
QString desktopEntryIdOf(const QString& path)
{
    QString name = path.section(QLatin1Char('/'), -1).toLower();
    if (name.endsWith(QLatin1String(".desktop"))) {
        // Eight is the length of ".desktop"; the name was lowered before the test, so an
        // upper-case ending is removed too.
        name.chop(8);
    }
    return name;
}

// The profiles are built on the first call and kept until the program ends, so references and
// indexes into the list stay valid. Initialising a function-local static is thread-safe in C++,
// and the list is constant afterwards.
const QList<WorkflowShortcutProfile>& profiles()
{
    static const QList<WorkflowShortcutProfile> builtIn = makeProfiles();
    return builtIn;
}

// Finds a profile by its exact, case-sensitive id with a linear search and returns a copy, or
// absent when no built-in profile has that id. The ids are distinct, so the first hit is the only
// one.
std::optional<WorkflowShortcutProfile> profile(const QString& id)
{
    for (const WorkflowShortcutProfile& candidate : profiles()) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Gives the lower-case host of an address, or an empty string when QUrl rejects it. Text without a
// scheme, such as "notion.so", is parsed as a relative path, so its host is empty as well and its
// web score is zero for every profile.
QString hostOf(const QString& address)
{
    QString text = address;
    // The placeholder may stand in any part of the address. Braces are not allowed in a host name
    // and would make the whole URL invalid there, so a plain word takes their place before
    // parsing. The caller's text is untouched, because the change is made on a copy.
    text.replace(QStringLiteral("{query}"), QStringLiteral("test"));
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() ? url.host().toLower() : QString();
}

namespace {

// An application path in the forms its scores compare, made once for any number of profiles.
struct ShortcutCatalogApplicationPath {
    QString words;   // applicationWords
    QString entryId; // its desktop-file id
};

// Prepares both forms together, so that matching does this string work once and not again for each
// profile.
ShortcutCatalogApplicationPath shortcutCatalogApplicationPath(const QString& path)
{
    return {applicationWords(path), desktopEntryIdOf(path)};
}

// Scores by the longest alias or desktop id that fits, and zero means no match. Length stands for
// how specific the name is: for "Notion Calendar.app" the alias "notion" gives 6, "calendar" gives
// 8 and "notion calendar" gives 15, so notion-calendar beats both notion and apple-calendar.
qsizetype shortcutCatalogApplicationScore(const WorkflowShortcutProfile& profile,
                                          const ShortcutCatalogApplicationPath& path)
{
    qsizetype best = 0;
    for (const QString& alias : profile.applicationAliases) {
        const QString words = applicationWords(alias);
        // The search covers the entire path, folder names included. QString::contains finds an
        // empty string in any text, so an alias without characters is left out.
        if (!words.isEmpty() && path.words.contains(words)) {
            best = std::max(best, Graphemes::count(words));
        }
    }
    // A Linux build is known by its desktop-file id, whatever its name says.
    for (const QString& id : profile.desktopEntryIds) {
        // The id is lowered because entryId already is, and the table holds mixed case such as
        // "Alacritty". This is an exact comparison, unlike the alias search. For "kitty.desktop"
        // no terminal alias fits, so claude-code-cli gets its 5 from this loop alone.
        if (!id.isEmpty() && id.toLower() == path.entryId) {
            best = std::max(best, Graphemes::count(id));
        }
    }
    return best;
}

// The built-in profiles' web hosts in lower case, in catalog order, made once.
const QList<QStringList>& shortcutCatalogLoweredHosts()
{
    // Calls profiles during its own initialisation, which fixes the catalog before the cache is
    // made. Only matching can use this cache, since it alone works with catalog indexes.
    static const QList<QStringList> lowered = [] {
        QList<QStringList> made;
        for (const WorkflowShortcutProfile& profile : profiles()) {
            QStringList hosts;
            for (const QString& host : profile.webHosts) {
                hosts.append(host.toLower());
            }
            // A list is added even when the profile has no hosts. Chrome, at index 1, gets an
            // empty one, which keeps google-calendar at index 2 here as in profiles; skipping it
            // would shift every later profile onto another's hosts.
            made.append(hosts);
        }
        return made;
    }();
    return lowered;
}

// Scores by the longest listed host that equals the given host or is a parent domain of it. Both
// sides must already be in lower case, as the comparison is case-sensitive. "calendar.notion.so"
// gives notion 9 through "notion.so" but notion-calendar 18 through its full name, so the more
// specific service wins.
qsizetype shortcutCatalogHostScore(const QStringList& loweredHosts, const QString& host)
{
    if (host.isEmpty()) {
        return 0;
    }
    qsizetype best = 0;
    for (const QString& lowered : loweredHosts) {
        if (!lowered.isEmpty() && host.endsWith(lowered) &&
            (host.size() == lowered.size() || host[host.size() - lowered.size() - 1] == QLatin1Char('.'))) {
            best = std::max(best, Graphemes::count(lowered));
        }
    }
    return best;
}

} // namespace

// Derives the path forms anew on each call, which suits a single comparison. The profile may be
// one that is not in the catalog, since nothing here depends on its index.
qsizetype applicationScore(const WorkflowShortcutProfile& profile, const QString& path)
{
    return shortcutCatalogApplicationScore(profile, shortcutCatalogApplicationPath(path));
}

// Parses the address on each call. To compare one address with several profiles, take hostOf once
// and pass the result to webScoreOfHost.
qsizetype webScore(const WorkflowShortcutProfile& profile, const QString& address)
{
    return webScoreOfHost(profile, hostOf(address));
}

// Lowers the profile's hosts on each call, because a caller's profile has no index into the cached
// list. The host argument is not lowered, so it has to come in the form hostOf returns:
// "App.Slack.com" would score zero where "app.slack.com" scores 13.
qsizetype webScoreOfHost(const WorkflowShortcutProfile& profile, const QString& host)
{
    QStringList lowered;
    for (const QString& webHost : profile.webHosts) {
        lowered.append(webHost.toLower());
    }
    return shortcutCatalogHostScore(lowered, host);
}

// Returns the profiles with the highest score for a step's application path or address, in catalog
// order. Usually the longer name decides, but equal scores are all kept: a path holding both
// "slack" and "notes" gives slack and apple-notes 5 each, and both are returned with slack first.
// The result is empty when nothing fits.
QList<WorkflowShortcutProfile> matching(WorkflowStep::Kind kind, const QString& value)
{
    // Only these two kinds carry a value that names an application or an address, so other steps
    // get no profiles.
    if (value.isEmpty() ||
        (kind != WorkflowStep::Kind::openApplication && kind != WorkflowStep::Kind::openURL)) {
        return {};
    }
    // The step's value is read once, then scored against every profile.
    const bool application = kind == WorkflowStep::Kind::openApplication;
    // Only the form that the kind needs is computed; the other stays empty and is not read below.
    const ShortcutCatalogApplicationPath path =
        application ? shortcutCatalogApplicationPath(value) : ShortcutCatalogApplicationPath();
    const QString host = application ? QString() : hostOf(value);
    QList<qsizetype> scores;
    qsizetype best = 0;
    // The same index addresses profiles and the cached hosts, and a score is stored for every
    // profile, zeros included, so that scores[i] belongs to profiles()[i] in the second loop.
    for (qsizetype i = 0; i < profiles().size(); ++i) {
        const qsizetype score = application
                                    ? shortcutCatalogApplicationScore(profiles()[i], path)
                                    : shortcutCatalogHostScore(shortcutCatalogLoweredHosts()[i], host);
        scores.append(score);
        best = std::max(best, score);
    }
    QList<WorkflowShortcutProfile> found;
    // The best score is known only after the first loop, hence a second pass. The test for best >
    // 0 is essential: without a match every score is zero and equals best, so the entire catalog
    // would be returned.
    for (qsizetype i = 0; best > 0 && i < profiles().size(); ++i) {
        if (scores[i] == best) {
            // Appends a copy, so the caller may change its list without touching the shared
            // catalog.
            found.append(profiles()[i]);
        }
    }
    return found;
}

} // namespace WorkflowShortcutCatalog
