/*
 * Decides from the path's text and the environment whether it names a desktop entry. The folder
 * list is rebuilt from the XDG variables for each check, and the path is expanded, cleaned and
 * matched against it by prefix. Both public checks share that routine and differ only in the
 * letter case they allow.
 */
#include "Platform/ApplicationLocation.h"

#include <QDir>

namespace ApplicationLocation {

namespace {

QString environmentPath(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

QStringList applicationFolders()
{
    QStringList dataFolders;
    QString dataHome = environmentPath("XDG_DATA_HOME");
    // A relative value counts as unset, so the working directory has no say here.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) {
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    }
    dataFolders.append(dataHome);
    QString dataDirs = environmentPath("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) {
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    }
    for (const QString& folder : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!QDir::isRelativePath(folder)) {
            dataFolders.append(folder);
        }
    }
    QStringList folders;
    for (const QString& folder : dataFolders) {
        const QString applications = QDir::cleanPath(folder + QStringLiteral("/applications"));
        // The first of two equal folders stays, which keeps the order of importance.
        if (!folders.contains(applications)) {
            folders.append(applications);
        }
    }
    return folders;
}

namespace {

bool isApplicationLocation(const QString& path, Qt::CaseSensitivity extensionCase)
{
    const QLatin1String extension(".desktop");
    if (!path.endsWith(extension, extensionCase)) {
        return false;
    }
    QString absolute = path;
    if (absolute.startsWith(QLatin1String("~/"))) {
        // Only the tilde is dropped: "~/a.desktop" becomes the home folder plus "/a.desktop".
        absolute = QDir::homePath() + absolute.mid(1);
    }
    if (QDir::isRelativePath(absolute)) {
        return false;
    }
    const QString cleaned = QDir::cleanPath(absolute);
    // A bare ".desktop" has no name before its extension and is refused.
    if (!cleaned.endsWith(extension, extensionCase) ||
        cleaned.section(QLatin1Char('/'), -1).compare(extension, extensionCase) == 0) {
        return false;
    }
    for (const QString& folder : applicationFolders()) {
        // The added slash keeps "/usr/share/applications-old/x.desktop" from matching
        // "/usr/share/applications".
        if (cleaned.startsWith(folder + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool hasApplicationExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

bool isApplication(const QString& path)
{
    return isApplicationLocation(path, Qt::CaseInsensitive);
}

bool isCommandStepApplication(const QString& path)
{
    return isApplicationLocation(path, Qt::CaseSensitive);
}

} // namespace ApplicationLocation
