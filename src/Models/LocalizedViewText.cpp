#include "Models/LocalizedViewText.h"

#include <QHash>

namespace {

// English forms of view keys; a key missing here shows as written.
const QHash<QString, QString>& englishViewTexts()
{
    static const QHash<QString, QString> table{
        // The launcher panel.
        {QStringLiteral("入力をすべて消去"), QStringLiteral("Clear input")},
        {QStringLiteral("↑↓ / Space 移動"), QStringLiteral("↑↓ / Space Move")},
        {QStringLiteral("↩ / クリック 実行"), QStringLiteral("↩ / Click Run")},
        {QStringLiteral("esc 閉じる"), QStringLiteral("esc Close")},
        {QStringLiteral("元に戻す"), QStringLiteral("Undo")},
        {QStringLiteral("おすすめから外したのを元に戻す"), QStringLiteral("Undo removing the recommendation")},
        {QStringLiteral("ピン留めを外す"), QStringLiteral("Unpin")},
        {QStringLiteral("よく使う項目としてピン留め"), QStringLiteral("Pin as a favorite")},
        {QStringLiteral("おすすめから外す（登録内容は削除しません）"),
         QStringLiteral("Remove from recommendations (nothing is deleted)")},
        {QStringLiteral("その他の操作"), QStringLiteral("More actions")},
        {QStringLiteral("Finderで表示"), QStringLiteral("Show in Finder")},
        {QStringLiteral("URLをコピー"), QStringLiteral("Copy URL")},
        {QStringLiteral("パスをコピー"), QStringLiteral("Copy Path")},
    };
    return table;
}

} // namespace

namespace LocalizedViewText {

QString resolve(const QString& key, AppLanguage language)
{
    if (language == AppLanguage::japanese) {
        return key;
    }
    return englishViewTexts().value(key, key);
}

} // namespace LocalizedViewText
