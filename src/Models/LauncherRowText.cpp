#include "Models/LauncherRowText.h"

#include "Models/TextTable.h"

namespace {
using T = LauncherRowText;
constexpr TextEntry<LauncherRowText> kTexts[] = {
    {T::saveToNotes, "Appleメモに保存", "Save to Notes"},
    {T::createEvent, "予定「%1」を作成", "Create Event “%1”"},
    {T::createReminder, "リマインダー「%1」を作成", "Create Reminder “%1”"},
    {T::addToReminders, "「%1」をリマインダーに登録", "Add “%1” to Reminders"},
    {T::addToCalendar, "「%1」をカレンダーに登録", "Add “%1” to Calendar"},
    {T::createCommand, "コマンド「%1」を作成", "Create Command “%1”"},
    {T::sendTo, "%1へ渡す", "Send to %1"},
    {T::searchFor, "%1で「%2」を検索", "Search %1 for “%2”"},
    {T::openInBrowser, "ブラウザで開く", "Open in browser"},
    {T::copyToClipboard, "クリップボードへコピー", "Copy to Clipboard"},
    {T::openApplication, "%1を開く", "Open %1"},
    {T::noDueDate, "期限なし", "No due date"},
    {T::todayAllDay, "今日（終日）", "Today (all day)"},
    {T::dayAllDay, "%1（終日）", "%1 (all day)"},
    {T::settingsTitle, "Quorlinの設定", "Quorlin Settings"},
    {T::settingsSubtitle, "ホットキー、検索範囲", "Hot key, search scope"},
    {T::relayChatGPTApp, "ChatGPTアプリ", "ChatGPT app"},
    {T::relayCodexCurrentTask, "Codex（開いているタスク）", "Codex (Current Task)"},
    {T::relayCodexNewTask, "Codex（新しいタスク）", "Codex (New Task)"},
    {T::relayNotionSearch, "Notion検索", "Notion Search"},
    {T::relayOtherApplication, "別のアプリ", "Another Application"},
    {T::reminderSavedTo, "「%1」へリマインダーを登録しました", "Saved the reminder to “%1”"},
    {T::eventSavedTo, "「%1」へ予定を登録しました", "Saved the event to “%1”"},
};
} // namespace

namespace LauncherRowTexts {

QString text(LauncherRowText key, AppLanguage language, const QStringList& arguments)
{
    return tableText(kTexts, key, language, arguments);
}

bool isInKeyOrder()
{
    return TextTable::isInKeyOrder(kTexts);
}

} // namespace LauncherRowTexts
