#include "Models/LocalizedViewText.h"

#include <QHash>

namespace {

// English forms of view keys. The program ships none yet: every key shows as written until a
// view's wording is translated here.
const QHash<QString, QString>& englishViewTexts()
{
    static const QHash<QString, QString> table;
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
