/*
 * Turns start at login on and off through one desktop entry in the user's autostart folder. The
 * file is the only state: setEnabled() writes or removes it and state() reads it back, both
 * finding it through autostartEntryPath().
 */
#include "Services/LaunchAtLoginService.h"

#include "Models/BundleInfo.h"
#include "Platform/DataFile.h"
#include "Platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace LaunchAtLoginService {

QString autostartEntryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/") + BundleInfo::bundleIdentifier() +
                                 QStringLiteral(".desktop"));
}

State state()
{
    const RegularFile::Result file = RegularFile::read(autostartEntryPath(), 1024 * 1024);
    // A missing or unreadable entry counts as disabled.
    if (!file.ok()) {
        return State::disabled;
    }
    const QList<QByteArray> lines = file.bytes.split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        // Either line switches an existing entry off without deleting it, so the file being there
        // is not enough.
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false") {
            return State::disabled;
        }
    }
    return State::enabled;
}

QString execLine(const QString& programPath)
{
    // Inside double quotes, ", `, $ and \ take a backslash; the string value itself then doubles
    // every backslash.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    // Must follow the loop, so that the backslashes added there are doubled too: a dollar sign
    // becomes \$ and then \\$, and a single backslash in the path ends up as four.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    // A percent sign starts a field code in Exec, so a literal one is doubled.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

std::optional<QString> setEnabled(bool enabled, const QString& programPath)
{
    const QString path = autostartEntryPath();
    if (!enabled) {
        // Disabling when there is no entry counts as success, and programPath is not used.
        if (QFile::exists(path) && !QFile::remove(path)) {
            return QStringLiteral("%1 could not be removed.").arg(path);
        }
        return std::nullopt;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Quorlin\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execLine(programPath));
    QString error;
    DataFile file(path);
    if (!file.write(entry.toUtf8(), &error)) {
        return error;
    }
    return std::nullopt;
}

} // namespace LaunchAtLoginService
