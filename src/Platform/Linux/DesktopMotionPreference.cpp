/*
 * Decides whether windows should do without animations, from the setting of the desktop that is
 * running. The member reducesMotion gathers the desktop, the gsettings runner and the kdeglobals
 * path, and hands them to the static overload, which asks only the source that desktop uses. Each
 * failure to read a setting ends in false.
 */
#include "Platform/Linux/DesktopMotionPreference.h"

#include "Platform/RegularFile.h"

#include <QDir>
#include <QStandardPaths>

DesktopMotionPreference::DesktopMotionPreference(SystemShortcutReader::GsettingsRunner gsettings)
    : m_gsettings(std::move(gsettings))
{}

bool DesktopMotionPreference::reducesMotion()
{
    const QString kdeglobals = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                   .filePath(QStringLiteral("kdeglobals"));
    return reducesMotion(SystemShortcutReader::runningDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                                              SystemShortcutReader::defaultBusNameProbe()),
                         m_gsettings, kdeglobals);
}

bool DesktopMotionPreference::gnomeReducesMotion(const std::optional<QString>& enableAnimations)
{
    // The output is trimmed because a command's answer ends in a line break; an absent answer
    // counts as animations on.
    return enableAnimations && enableAnimations->trimmed() == QLatin1String("false");
}

// The last valid value in a [KDE] group wins: a factor of 0.5 followed by a locked 0 gives 0.
// Negative or unreadable numbers are skipped and leave an earlier value standing.
std::optional<double> DesktopMotionPreference::kdeAnimationFactor(const QByteArray& kdeglobals)
{
    bool inKdeGroup = false;
    std::optional<double> factor;
    for (const QByteArray& rawLine : kdeglobals.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            // Any other header ends the group, so the same key elsewhere in the file is ignored.
            inKdeGroup = line == "[KDE]";
            continue;
        }
        if (!inKdeGroup) {
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            continue;
        }
        // "AnimationDurationFactor[$i]=0" locks the value; the key is the same.
        QByteArray key = line.left(equals).trimmed();
        if (const qsizetype bracket = key.indexOf('['); bracket >= 0) {
            key = key.left(bracket);
        }
        if (key != "AnimationDurationFactor") {
            continue;
        }
        bool ok = false;
        const double value = line.mid(equals + 1).trimmed().toDouble(&ok);
        if (ok && value >= 0) {
            factor = value;
        }
    }
    return factor;
}

bool DesktopMotionPreference::reducesMotion(SystemShortcutReader::Desktop desktop,
                                            const SystemShortcutReader::GsettingsRunner& gsettings,
                                            const QString& kdeglobalsPath)
{
    switch (desktop) {
    case SystemShortcutReader::Desktop::gnome:
        return gsettings && gnomeReducesMotion(gsettings(QStringLiteral("org.gnome.desktop.interface"),
                                                         QStringLiteral("enable-animations")));
    case SystemShortcutReader::Desktop::kde: {
        // A FIFO in the file's place must not block a window from opening.
        const RegularFile::Result file = RegularFile::read(kdeglobalsPath, 1024 * 1024);
        if (!file.ok()) {
            return false;
        }
        const std::optional<double> factor = kdeAnimationFactor(file.bytes);
        // An absent factor must not be read as 0. Small values such as 0.25 only shorten
        // animations and do not count as reduced motion.
        return factor && *factor == 0;
    }
    case SystemShortcutReader::Desktop::other:
        return false;
    }
    return false;
}
