/*
 * Checks a desktop entry step by step and starts its program as a detached process. Each check
 * returns false before anything is started, so a refusal has no side effect. The order matters:
 * the path is tested first, then the entry is read and its flags, TryExec and support for
 * locations are checked, and only then is the command line built.
 */
#include "Platform/Linux/DesktopEntryLauncher.h"

#include "Platform/ApplicationLocation.h"
#include "Platform/Linux/DesktopEntry.h"
#include "Platform/Linux/DetachedProcess.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace DesktopEntryLauncher {

namespace {

// A bare name is looked up on PATH; anything with a slash must be an absolute executable file.
QString resolvedProgram(const QString& program)
{
    if (!program.contains(QLatin1Char('/'))) {
        return QStandardPaths::findExecutable(program);
    }
    const QFileInfo info(program);
    return info.isAbsolute() && info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

bool launch(const QString& path)
{
    return launch(path, {});
}

bool launch(const QString& path, const QList<QUrl>& urls)
{
    if (!ApplicationLocation::isApplication(path)) {
        return false;
    }
    QString location = path;
    if (location.startsWith(QLatin1String("~/"))) {
        // mid(1) drops the tilde but keeps the slash, so "~/x" becomes the home folder followed by
        // "/x".
        location = QDir::homePath() + location.mid(1);
    }
    location = QDir::cleanPath(location);
    const auto entry = DesktopEntry::read(location);
    if (!entry || entry->value(QStringLiteral("Type")) != QLatin1String("Application") ||
        entry->boolean(QStringLiteral("Hidden")) || entry->boolean(QStringLiteral("Terminal"))) {
        return false;
    }
    // TryExec is only looked up, never run: a name that resolves to nothing means the program is
    // not installed.
    if (entry->contains(QStringLiteral("TryExec")) &&
        resolvedProgram(entry->value(QStringLiteral("TryExec"))).isEmpty()) {
        return false;
    }
    if (!urls.isEmpty() && !entry->acceptsLocations()) {
        return false;
    }
    auto arguments = entry->commandLine(location, urls);
    if (!arguments) {
        return false;
    }
    // commandLine never returns an empty list, so the first item can be taken unchecked; what
    // remains is passed on as the arguments.
    const QString program = resolvedProgram(arguments->takeFirst());
    if (program.isEmpty()) {
        return false;
    }
    QString workingDirectory = entry->value(QStringLiteral("Path"));
    // A missing or stale Path does not stop the start; the home folder is used.
    if (workingDirectory.isEmpty() || !QFileInfo(workingDirectory).isDir()) {
        workingDirectory = QDir::homePath();
    }
    if (!DetachedProcess::start(program, *arguments, workingDirectory)) {
        qWarning().noquote() << QStringLiteral("Quorlin: unable to start %1 (%2)")
                                    .arg(location, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace DesktopEntryLauncher
