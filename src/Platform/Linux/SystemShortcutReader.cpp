/*
 * Finds which Space shortcuts the running desktop holds and gives them as a table keyed by role
 * number. symbolicHotKeys picks the desktop, from the environment or else from names on the
 * session bus, then calls one reader: gsettings output for GNOME, a configuration file for KDE.
 * Both readers reduce shortcut text to a modifier mask and collect SpaceBinding values, and
 * tableFromBindings turns that list into the result. A source that cannot be read adds no
 * bindings, so its roles come out disabled rather than as an error.
 */
#include "Platform/Linux/SystemShortcutReader.h"

#include "Platform/ChildProcessDescriptors.h"
#include "Platform/Linux/SessionBus.h"
#include "Platform/RegularFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace SystemShortcutReader {

namespace {

// One bit per modifier, in the layout of SpaceBinding::modifierMask, so they combine with OR:
// Shift with Super is 0x120000.
constexpr qint64 kShift = 0x20000;
constexpr qint64 kControl = 0x40000;
constexpr qint64 kOption = 0x80000;
constexpr qint64 kCommand = 0x100000;

} // namespace

// A bare "space" gives mask 0, which is a valid answer and differs from an absent one; callers
// must test the optional, not the number.
std::optional<qint64> gnomeSpaceModifiers(const QString& accelerator)
{
    static const QRegularExpression shape(QStringLiteral("^((?:<[A-Za-z0-9_]+>)*)space$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto match = shape.match(accelerator.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    qint64 mask = 0;
    static const QRegularExpression modifier(QStringLiteral("<([A-Za-z0-9_]+)>"));
    auto it = modifier.globalMatch(match.captured(1));
    while (it.hasNext()) {
        const QString name = it.next().captured(1).toLower();
        if (name == QLatin1String("super") || name == QLatin1String("mod4") ||
            name == QLatin1String("meta")) {
            mask |= kCommand;
        } else if (name == QLatin1String("alt") || name == QLatin1String("mod1")) {
            mask |= kOption;
        } else if (name == QLatin1String("control") || name == QLatin1String("ctrl") ||
                   name == QLatin1String("primary")) {
            mask |= kControl;
        } else if (name == QLatin1String("shift")) {
            mask |= kShift;
        }
    }
    return mask;
}

// "Ctrl+Shift+Space" splits into three parts: the last must be Space, and the two before it give
// 0x40000 | 0x20000 = 0x60000.
std::optional<qint64> kdeSpaceModifiers(const QString& shortcut)
{
    const QStringList parts = shortcut.trimmed().split(QLatin1Char('+'));
    if (parts.isEmpty() || parts.last().compare(QLatin1String("Space"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    qint64 mask = 0;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString name = parts[i].toLower();
        if (name == QLatin1String("meta")) {
            mask |= kCommand;
        } else if (name == QLatin1String("alt")) {
            mask |= kOption;
        } else if (name == QLatin1String("ctrl")) {
            mask |= kControl;
        } else if (name == QLatin1String("shift")) {
            mask |= kShift;
        } else {
            // An unknown modifier drops the whole shortcut: ignoring it would report a simpler
            // combination than the one bound.
            return std::nullopt;
        }
    }
    return mask;
}

QStringList parseGsettingsList(const QString& output)
{
    QStringList items;
    // Only quoted text is taken, so the "@as []" that gsettings prints for an empty list gives no
    // items.
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    auto it = quoted.globalMatch(output);
    while (it.hasNext()) {
        items.append(it.next().captured(1));
    }
    return items;
}

// Walks the file line by line, carrying the last group heading along, because a key such as
// "_launch" means something only within its group.
QList<SpaceBinding> kdeSpaceBindings(const QByteArray& kglobalshortcutsrc)
{
    QList<SpaceBinding> bindings;
    QString group;
    for (const QByteArray& rawLine : kglobalshortcutsrc.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Only the outer brackets go: "[services][org.kde.krunner.desktop]" becomes
            // "services][org.kde.krunner.desktop", in which the krunner test below still finds its
            // word.
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        const QString key = line.left(equals);
        std::optional<Role> role;
        if (group.contains(QLatin1String("krunner"), Qt::CaseInsensitive) &&
            key == QLatin1String("_launch")) {
            role = Role::search;
        } else if (group == QLatin1String("KDE Keyboard Layout Switcher")) {
            if (key.startsWith(QLatin1String("Switch to Next Keyboard Layout"))) {
                role = Role::nextInputSource;
            } else if (key.startsWith(QLatin1String("Switch to Previous Keyboard Layout"))) {
                role = Role::previousInputSource;
            }
        }
        if (!role) {
            continue;
        }
        // "active,default,description"; the active part may hold several shortcuts split by tabs.
        const QString active = line.mid(equals + 1).section(QLatin1Char(','), 0, 0);
        for (const QString& shortcut : active.split(QLatin1Char('\t'))) {
            // Words such as "none" and shortcuts on other keys have no mask and are passed over;
            // several Space shortcuts for one role are kept in file order.
            if (const auto mask = kdeSpaceModifiers(shortcut)) {
                bindings.append({*role, *mask});
            }
        }
    }
    return bindings;
}

// Lists the four roles whether bound or not. Neither reader here yields fileSearch, so with their
// lists "65" stays disabled.
QVariantMap tableFromBindings(const QList<SpaceBinding>& bindings)
{
    QVariantMap table;
    for (const Role role :
         {Role::previousInputSource, Role::nextInputSource, Role::search, Role::fileSearch}) {
        QVariantMap entry{{QStringLiteral("enabled"), false}};
        for (const SpaceBinding& binding : bindings) {
            if (binding.role == role) {
                entry.insert(QStringLiteral("enabled"), true);
                // For next input source on Super+Space the table holds, under "61", enabled true
                // and a third parameter of 0x100000, or 1048576.
                entry.insert(QStringLiteral("value"),
                             QVariantMap{{QStringLiteral("parameters"),
                                          QVariantList{qlonglong(32), qlonglong(49),
                                                       qlonglong(binding.modifierMask)}}});
                // The first binding for a role wins; a table entry has room for one.
                break;
            }
        }
        table.insert(QString::number(int(role)), entry);
    }
    return table;
}

GsettingsRunner defaultGsettingsRunner()
{
    return [](const QString& schema, const QString& key) -> std::optional<QString> {
        if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty()) {
            return std::nullopt;
        }
        QProcess process;
        ChildProcessDescriptors::keepStandardOnly(process);
        process.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
        // waitForFinished is also false when the program did not start. The time limit keeps a
        // hung gsettings from holding up the caller, and kill ends one still running; a nonzero
        // exit, as for an unknown schema, counts as no answer.
        if (!process.waitForFinished(1500) || process.exitCode() != 0) {
            process.kill();
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    };
}

QList<SpaceBinding> gnomeSpaceBindings(const GsettingsRunner& run)
{
    const QString schema = QStringLiteral("org.gnome.desktop.wm.keybindings");
    const std::pair<const char*, Role> keys[] = {
        {"switch-input-source", Role::nextInputSource},
        {"switch-input-source-backward", Role::previousInputSource},
    };
    QList<SpaceBinding> bindings;
    for (const auto& [key, role] : keys) {
        const auto output = run(schema, QString::fromLatin1(key));
        if (!output) {
            continue;
        }
        for (const QString& accelerator : parseGsettingsList(*output)) {
            if (const auto mask = gnomeSpaceModifiers(accelerator)) {
                bindings.append({role, *mask});
            }
        }
    }
    return bindings;
}

// The first known name in the list decides: "ubuntu:GNOME" passes over "ubuntu" and gives gnome.
Desktop desktopNamed(const QString& xdgCurrentDesktop)
{
    for (const QString& name : xdgCurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString desktop = name.trimmed();
        // GNOME's flavours and Unity keep their window-manager keys in GNOME's schema.
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0 ||
            desktop.startsWith(QLatin1String("GNOME-"), Qt::CaseInsensitive) ||
            desktop.compare(QLatin1String("Unity"), Qt::CaseInsensitive) == 0) {
            return Desktop::gnome;
        }
        if (desktop.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) {
            return Desktop::kde;
        }
    }
    return Desktop::other;
}

BusNameProbe defaultBusNameProbe()
{
    return [](const QString& name) {
        // Without a bus to find, asking for one would start one (D-Bus launches a session bus on
        // demand under X11) and leave it running.
        if (!SessionBus::isKnown()) {
            return false;
        }
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()) {
            return false;
        }
        // A failed call to the bus counts as a name nobody holds.
        const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(name);
        return registered.isValid() && registered.value();
    };
}

// A variable that is set settles the matter even when its name is unknown: "XFCE" gives other and
// the bus is not asked. With names of both desktops on the bus, GNOME wins because it is asked
// first.
Desktop runningDesktop(const QString& xdgCurrentDesktop, const BusNameProbe& busHasName)
{
    if (!xdgCurrentDesktop.trimmed().isEmpty()) {
        return desktopNamed(xdgCurrentDesktop);
    }
    if (busHasName(QStringLiteral("org.gnome.Shell")) ||
        busHasName(QStringLiteral("org.gnome.SettingsDaemon.MediaKeys"))) {
        return Desktop::gnome;
    }
    if (busHasName(QStringLiteral("org.kde.kglobalaccel"))) {
        return Desktop::kde;
    }
    return Desktop::other;
}

QVariantMap symbolicHotKeys(const GsettingsRunner& run)
{
    return symbolicHotKeys(runningDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), defaultBusNameProbe()),
                           run);
}

QVariantMap symbolicHotKeys(Desktop desktop, const GsettingsRunner& run)
{
    QList<SpaceBinding> bindings;
    switch (desktop) {
    case Desktop::gnome:
        bindings = gnomeSpaceBindings(run);
        break;
    case Desktop::kde: {
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath(QStringLiteral("kglobalshortcutsrc"));
        // A FIFO in its place would block start-up; only a regular file is read.
        const RegularFile::Result file = RegularFile::read(path, 4 * 1024 * 1024);
        if (file.ok()) {
            bindings = kdeSpaceBindings(file.bytes);
        }
        break;
    }
    // The list stays empty, which still yields a full table of disabled entries.
    case Desktop::other:
        break;
    }
    return tableFromBindings(bindings);
}

} // namespace SystemShortcutReader
