#include "Core/AliasPolicy.h"

#include "Core/TextFold.h"

#include <QSet>

namespace AliasPolicy {

QString key(const QString& word)
{
    return TextFold::foldKeepingWidth(word.trimmed());
}

QStringList normalized(const QStringList& aliases)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& alias : aliases) {
        const QString trimmed = alias.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        const QString folded = key(trimmed);
        if (!seen.contains(folded)) {
            seen.insert(folded);
            result.append(trimmed);
        }
    }
    return result;
}

} // namespace AliasPolicy
