/*
 * Joins fixed folder and file names onto the generic data and configuration locations that
 * QStandardPaths reports; the preferences path is built on the configuration directory, so the two
 * move together.
 */
#include "Core/QuorlinPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace QuorlinPaths {

QString applicationSupportDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Quorlin Public"));
}

QString configurationDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Quorlin"));
}

QString preferencesFile()
{
    return QDir(configurationDirectory()).filePath(QStringLiteral("preferences.json"));
}

} // namespace QuorlinPaths
