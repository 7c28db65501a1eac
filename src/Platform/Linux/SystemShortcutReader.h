#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Reads the running desktop's own Space shortcuts (GNOME through gsettings, KDE from
// kglobalshortcutsrc) and answers with the shortcut table the clash policy reads. Only the desktop
// that XDG_CURRENT_DESKTOP names is asked: GNOME's schemas answer with GNOME's defaults on any
// machine that has them installed, and a KDE file outlives a KDE session, so reading either under
// another desktop would move the hot key off a key nothing holds. The answer is always a present
// table: a shortcut the desktop does not bind is listed as disabled, so a fresh install never moves
// its hot key because of a shortcut that exists only on another system.
namespace SystemShortcutReader {

// The table's identifiers and what they stand for here.
enum class Role { previousInputSource = 60, nextInputSource = 61, search = 64, fileSearch = 65 };

struct SpaceBinding {
    Role role;
    qint64 modifierMask; // Shift 0x20000, Control 0x40000, Option(Alt) 0x80000, Command(Super) 0x100000
    bool operator==(const SpaceBinding&) const = default;
};

// "<Super>space", "<Shift><Super>space", "<Primary>space"; absent for anything not Space.
std::optional<qint64> gnomeSpaceModifiers(const QString& accelerator);
// "Meta+Space", "Alt+Space", "Ctrl+Shift+Space"; absent for anything not Space.
std::optional<qint64> kdeSpaceModifiers(const QString& shortcut);

// gsettings list output such as "['<Super>space', 'XF86Keyboard']".
QStringList parseGsettingsList(const QString& output);
// Space bindings in a kglobalshortcutsrc file.
QList<SpaceBinding> kdeSpaceBindings(const QByteArray& kglobalshortcutsrc);

QVariantMap tableFromBindings(const QList<SpaceBinding>& bindings);

// Runs `gsettings get SCHEMA KEY`; absent when it cannot. Replaceable for tests.
using GsettingsRunner = std::function<std::optional<QString>(const QString& schema, const QString& key)>;
GsettingsRunner defaultGsettingsRunner();

QList<SpaceBinding> gnomeSpaceBindings(const GsettingsRunner& run);

// Desktops whose bindings are read; any other desktop, or none, binds nothing we know of.
enum class Desktop { gnome, kde, other };
// From XDG_CURRENT_DESKTOP's colon-separated names ("ubuntu:GNOME", "KDE", "XFCE").
Desktop desktopNamed(const QString& xdgCurrentDesktop);

// Whether a name is owned on the session bus. Replaceable for tests.
using BusNameProbe = std::function<bool(const QString& name)>;
BusNameProbe defaultBusNameProbe();
// The desktop XDG_CURRENT_DESKTOP names; when it names none at all (a session started by hand),
// the one whose shell or settings daemon holds its name on the session bus.
Desktop runningDesktop(const QString& xdgCurrentDesktop, const BusNameProbe& busHasName);

// The whole reading for this session's user under the desktop that runs.
QVariantMap symbolicHotKeys(const GsettingsRunner& run = defaultGsettingsRunner());
// The same under `desktop`.
QVariantMap symbolicHotKeys(Desktop desktop, const GsettingsRunner& run);

} // namespace SystemShortcutReader
