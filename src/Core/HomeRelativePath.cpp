/*
 * Shortens a path for display by replacing a leading home folder with a tilde.
 */
#include "Core/HomeRelativePath.h"

namespace HomeRelativePath {

QString shown(const QString& path, const QString& homePath)
{
    QString home = homePath;
    while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) {
        home.chop(1);
    }
    if (home.isEmpty() || home == QLatin1String("/")) {
        return path;
    }
    if (path == home) {
        return QStringLiteral("~");
    }
    // The added slash keeps "/home/me2" from counting as inside "/home/me".
    if (path.startsWith(home + QLatin1Char('/'))) {
        return QLatin1Char('~') + path.mid(home.size());
    }
    return path;
}

} // namespace HomeRelativePath
