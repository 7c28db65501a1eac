#include "Models/AppLanguage.h"

#include <QHash>

namespace {

struct Pair {
    const char* japanese;
    const char* english;
};

// Whole interface texts and their English forms. Punctuation, full-width characters, spaces and
// the ellipsis belong to the key.
constexpr Pair kEnglishStrings[] = {
    {"ダッシュボード", "Dashboard"},
    {"ダウンロードしたファイルを開き、Quorlin を「アプリケーション」へドラッグして置き換えてください。"
     "登録した項目と設定はそのまま引き継がれます。",
     "Open the downloaded file and drag Quorlin to Applications to replace it. "
     "Your registered items and settings stay as they are."},
    {"ダウンロード", "Download"},
    {"あとで", "Later"},
    {"この版はスキップ", "Skip This Version"},
    {"直近7日間", "Last 7 days"},
    {"直近30日間", "Last 30 days"},
    {"直近90日間", "Last 90 days"},
    {"これまでの累計", "All time"},
    {"見つかりません", "Not found"},
    {"累計では集計できません", "Not available for All Time"},
    {"いちばん多い曜日と時間帯", "Busiest day and hour"},
    {"期間中に1回以上開いたもの", "Opened at least once in this period"},
    {"画像を作れませんでした。", "Couldn’t create the image."},
    {"画像をコピーしました。", "Image copied."},
    {"画像を保存しました。", "Image saved."},
    {"見つかりません（ランチャーには出ません）", "Not found (not shown in the launcher)"},
    {"アプリ", "Applications"},
    {"Webサイト", "Websites"},
    {"ホットキー", "Hotkeys"},
    {"コマンド", "Commands"},
    {"予定・メモ", "Calendar & Notes"},
    {"設定", "Settings"},
    {"基本", "General"},
    {"表示", "Display"},
    {"検索", "Search"},
    {"連携", "Integrations"},
    {"使い方", "Guide"},
    {"検索結果に出す種類", "Kinds shown in results"},
    {"検索結果に出しています。クリックで外します", "Shown in results. Click to hide"},
    {"検索結果に出していません。クリックで出します", "Hidden from results. Click to show"},
    {"オン", "On"},
    {"オフ", "Off"},
    {"ファイルとフォルダ", "Files and Folders"},
    {"実行履歴", "Activity"},
    {"スニペット", "Snippets"},
    {"クリップボード", "Clipboard"},
    {"アプリ、ファイル、または指示を入力…", "Search apps, files, or type an action…"},
    {"Quorlinを開く", "Open Quorlin"},
    {"設定…", "Settings…"},
    {"再起動", "Restart"},
    {"終了", "Quit"},
    {"編集", "Edit"},
    {"取り消す", "Undo"},
    {"カット", "Cut"},
    {"コピー", "Copy"},
    {"ペースト", "Paste"},
    {"すべて選択", "Select All"},
    {"Quorlinを再起動できませんでした", "Couldn’t Restart Quorlin"},
    {"Spotlightなどが使用している可能性があります。Quorlinの設定で別のホットキーを選ぶか、"
     "macOSのキーボードショートカット設定を変更してください。",
     "Spotlight or another app may already use this shortcut. Choose another shortcut in Quorlin "
     "Settings or change it in macOS Keyboard Shortcuts."},
    {"設定を開く", "Open Settings"},
    {"後で", "Later"},
    {"毎回確認する（推奨）", "Always ask (Recommended)"},
    {"選択後すぐ実行", "Run immediately after selection"},
    {"現在の入力方法を維持", "Keep current input source"},
    {"英字入力で開始", "Start with ABC input"},
    {"登録順", "Date added"},
    {"名前順", "Name"},
    {"URL順", "URL"},
    {"Appleメモ", "Apple Notes"},
    {"メモに保存", "Save to Notes"},
    {"Google検索", "Google Search"},
    {"Web検索（URL指定）", "Web Search (Custom URL)"},
    {"クリップボードへコピー", "Copy to Clipboard"},
    {"リマインダーを作成", "Create Reminder"},
    {"予定を作成", "Create Calendar Event"},
    {"コマンドを実行", "Run Command"},
    {"アプリを開く", "Open Application"},
    {"アプリへ文章を渡す", "Send Text to Application"},
    {"毎回、貼り付けだけ／送信までを選ぶ", "Choose paste only or submit each time"},
    {"貼り付けて停止", "Paste and stop"},
    {"自動で送信", "Submit automatically"},
    {"Codex（開いているタスク）", "Codex (Current Task)"},
    {"Codex（新しいタスク）", "Codex (New Task)"},
    {"Notion検索", "Notion Search"},
    {"別のアプリ", "Another Application"},
    {"Webページを開く", "Open Web Page"},
    {"キーボードショートカット", "Keyboard Shortcut"},
    {"指定した秒数待つ", "Wait"},
    {"入力文を貼り付ける", "Paste Input Text"},
    {"Googleで検索", "Search with Google"},
    {"ブラウザで検索", "Search in Browser"},
    {"Appleメモに保存", "Save to Apple Notes"},
    {"Notionへ記録", "Save to Notion"},
    {"承認済みスクリプト", "Approved Script"},
    {"すべての入力", "Any Input"},
    {"言葉なし", "No Words"},
    {"未設定", "Not Set"},
};

// Built on first English lookup; a function-local static is initialised once even when two
// threads ask at the same time.
const QHash<QString, QString>& englishTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> built;
        for (const Pair& pair : kEnglishStrings) {
            const QString key = QString::fromUtf8(pair.japanese).normalized(QString::NormalizationForm_C);
            Q_ASSERT(!built.contains(key));
            built.insert(key, QString::fromUtf8(pair.english));
        }
        return built;
    }();
    return table;
}

} // namespace

QString AppLanguage::rawValue() const
{
    return m_value == english ? QStringLiteral("en") : QStringLiteral("ja");
}

std::optional<AppLanguage> AppLanguage::fromRaw(const QString& raw)
{
    if (raw == QLatin1String("ja")) {
        return AppLanguage(japanese);
    }
    if (raw == QLatin1String("en")) {
        return AppLanguage(english);
    }
    return std::nullopt;
}

QString AppLanguage::localized(const QString& text) const
{
    if (m_value == japanese) {
        return text;
    }
    const auto& table = englishTable();
    const auto found = table.constFind(text.normalized(QString::NormalizationForm_C));
    return found == table.cend() ? text : found.value();
}

int AppLanguage::englishStringCount()
{
    return int(std::size(kEnglishStrings));
}
