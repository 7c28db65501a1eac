#include "Core/LauncherTagPolicy.h"

#include "Core/TextFold.h"

#include <QSet>

namespace LauncherTagPolicy {

QString clean(const QString& tag)
{
    QString cleaned = tag.trimmed();
    while (cleaned.startsWith(QChar(u'#')) || cleaned.startsWith(QChar(u'＃'))) {
        cleaned = cleaned.mid(1).trimmed();
    }
    return cleaned;
}

QString tagKey(const QString& tag)
{
    return TextFold::fold(clean(tag));
}

QStringList normalized(const QStringList& tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& tag : tags) {
        const QString cleaned = clean(tag);
        if (cleaned.isEmpty()) {
            continue;
        }
        const QString key = TextFold::fold(cleaned);
        if (!seen.contains(key)) {
            seen.insert(key);
            result.append(cleaned);
        }
    }
    return result;
}

} // namespace LauncherTagPolicy
