/*
 * Holds the Japanese and English wording of the rows the launcher composes itself, and looks one
 * up by key, language and arguments. The rows stand in the same order as the cases of
 * LauncherRowText, and isInKeyOrder exposes a check of that order, so a new case needs its row at
 * the matching place.
 */
#include "Models/LauncherRowText.h"

#include "Models/TextTable.h"

namespace {
using Row = LauncherRowText;
// Placeholder numbers mean the same argument in both languages, whatever the word order. For
// searchFor, %1 is the place searched and %2 the text, so the arguments Google and cats read as
// Search Google for “cats”.
constexpr TextEntry<LauncherRowText> kLauncherRowTexts[] = {
    {Row::saveToNotes, "Appleメモに保存", "Save to Notes"},
    {Row::createEvent, "予定「%1」を作成", "Create Event “%1”"},
    {Row::createReminder, "リマインダー「%1」を作成", "Create Reminder “%1”"},
    {Row::addToReminders, "「%1」をリマインダーに登録", "Add “%1” to Reminders"},
    {Row::addToCalendar, "「%1」をカレンダーに登録", "Add “%1” to Calendar"},
    {Row::createCommand, "コマンド「%1」を作成", "Create Command “%1”"},
    {Row::sendTo, "%1へ渡す", "Send to %1"},
    {Row::searchFor, "%1で「%2」を検索", "Search %1 for “%2”"},
    {Row::openInBrowser, "ブラウザで開く", "Open in browser"},
    {Row::copyToClipboard, "クリップボードへコピー", "Copy to Clipboard"},
    {Row::openApplication, "%1を開く", "Open %1"},
    {Row::noDueDate, "期限なし", "No due date"},
    {Row::todayAllDay, "今日（終日）", "Today (all day)"},
    {Row::dayAllDay, "%1（終日）", "%1 (all day)"},
    {Row::settingsTitle, "Quorlinの設定", "Quorlin Settings"},
    {Row::settingsSubtitle, "ホットキー、検索範囲", "Hot key, search scope"},
    {Row::relayChatGPTApp, "ChatGPTアプリ", "ChatGPT app"},
    {Row::relayCodexCurrentTask, "Codex（開いているタスク）", "Codex (Current Task)"},
    {Row::relayCodexNewTask, "Codex（新しいタスク）", "Codex (New Task)"},
    {Row::relayNotionSearch, "Notion検索", "Notion Search"},
    {Row::relayOtherApplication, "別のアプリ", "Another Application"},
    {Row::reminderSavedTo, "「%1」へリマインダーを登録しました", "Saved the reminder to “%1”"},
    {Row::eventSavedTo, "「%1」へ予定を登録しました", "Saved the event to “%1”"},
};
} // namespace

namespace LauncherRowTexts {

QString text(LauncherRowText key, AppLanguage language, const QStringList& arguments)
{
    return tableText(kLauncherRowTexts, key, language, arguments);
}

bool isInKeyOrder()
{
    return TextTable::isInKeyOrder(kLauncherRowTexts);
}

} // namespace LauncherRowTexts
