#include "Models/LauncherActionText.h"

#include "Models/TextTable.h"

namespace {
using T = LauncherActionText;
constexpr TextEntry<LauncherActionText> kTexts[] = {
    {T::calendarTextUnreadable, "予定の内容を読み取れませんでした。日付やタイトルを確認してください。",
     "Couldn’t read the event. Check the date and the title."},
    {T::quitRequested, "%1に終了を頼みました", "Asked %1 to quit"},
    {T::quitFailed, "%1を終了できませんでした", "Couldn’t quit %1"},
    {T::restarting, "%1を再起動しています…", "Restarting %1…"},
    {T::restarted, "%1を再起動しました", "Restarted %1"},
    {T::restartFailed, "%1が終了しなかったため、再起動しませんでした（保存の確認でキャンセルした場合など）",
     "%1 didn’t quit, so it wasn’t restarted"},
};
} // namespace

namespace LauncherActionTexts {

QString text(LauncherActionText key, AppLanguage language, const QStringList& arguments)
{
    return tableText(kTexts, key, language, arguments);
}

bool isInKeyOrder()
{
    return TextTable::isInKeyOrder(kTexts);
}

} // namespace LauncherActionTexts
