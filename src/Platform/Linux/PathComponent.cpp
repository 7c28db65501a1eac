/*
 * Makes single folder names out of titles, with isSafe deciding last, and checks where a path
 * really lies on disk.
 */
#include "Platform/Linux/PathComponent.h"

#include <QFileInfo>

namespace PathComponent {

bool isSafe(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) {
        return false;
    }
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString fromTitle(const QString& title, const QString& fallback)
{
    QString name;
    for (const QChar c : title.trimmed()) {
        const bool separator =
            c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
        name.append(separator ? QLatin1Char('_') : c);
    }
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    name = name.trimmed();
    // Trimming can bare another dot: ". .a" has become ".a" by now, which isSafe refuses, so the
    // fallback is returned.
    return isSafe(name) ? name : fallback;
}

bool isInside(const QString& path, const QString& root)
{
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // A missing path resolves to empty and fails; the added slash keeps /data2 out of /data, and
    // the root itself out.
    return !resolvedRoot.isEmpty() && !resolved.isEmpty() &&
           resolved.startsWith(resolvedRoot + QLatin1Char('/'));
}

} // namespace PathComponent
