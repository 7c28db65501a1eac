#include "Views/Launcher/LauncherViewTexts.h"

#include "Models/LocalizedViewText.h"

namespace {

QString resolve(const char* key, AppLanguage language)
{
    return LocalizedViewText::resolve(QString::fromUtf8(key), language);
}

// "<title>のピン留めを切り替える" reads "Toggle the pin of <title>" in English: the title moves.
QString aboutTitle(const QString& title, const char* japaneseSuffix, const char* englishPattern,
                   AppLanguage language)
{
    if (language == AppLanguage::english) {
        return QString::fromUtf8(englishPattern).arg(title);
    }
    return title + QString::fromUtf8(japaneseSuffix);
}

} // namespace

namespace LauncherViewTexts {

QString clearQuery(AppLanguage language)
{
    return resolve("入力をすべて消去", language);
}

QString hintMove(AppLanguage language)
{
    return resolve("↑↓ / Space 移動", language);
}

QString hintRun(AppLanguage language)
{
    return resolve("↩ / クリック 実行", language);
}

QString hintReveal(AppLanguage language)
{
    return resolve("⌘↩ Finder", language);
}

QString hintClose(AppLanguage language)
{
    return resolve("esc 閉じる", language);
}

QString undo(AppLanguage language)
{
    return resolve("元に戻す", language);
}

QString undoAccessibility(AppLanguage language)
{
    return resolve("おすすめから外したのを元に戻す", language);
}

QString pinHelp(bool isPinned, AppLanguage language)
{
    return resolve(isPinned ? "ピン留めを外す" : "よく使う項目としてピン留め", language);
}

QString pinAccessibility(const QString& title, AppLanguage language)
{
    return aboutTitle(title, "のピン留めを切り替える", "Toggle the pin of %1", language);
}

QString forgetRecommendation(AppLanguage language)
{
    return resolve("おすすめから外す（登録内容は削除しません）", language);
}

QString forgetAccessibility(const QString& title, AppLanguage language)
{
    return aboutTitle(title, "をおすすめから外す", "Remove %1 from recommendations", language);
}

QString moreActions(AppLanguage language)
{
    return resolve("その他の操作", language);
}

QString moreActionsAccessibility(const QString& title, AppLanguage language)
{
    return aboutTitle(title, "のその他の操作", "More actions for %1", language);
}

QString revealInFileManager(AppLanguage language)
{
    return resolve("Finderで表示", language);
}

QString copyLocation(bool isAddress, AppLanguage language)
{
    return resolve(isAddress ? "URLをコピー" : "パスをコピー", language);
}

} // namespace LauncherViewTexts
