/*
 * Builds the application list by walking the given folders in order with one Walk, which derives
 * an id from each entry's relative path, lets the first file with an id decide, and keeps the
 * entries that isShown() accepts. scan() then sorts what was found by name, and find() searches a
 * fresh scan. Locale and desktops are read from the environment by the scan() without arguments
 * and passed down, so the walk itself depends on its arguments and the disk. Nothing is cached
 * between calls.
 */
#include "Platform/Linux/ApplicationIndex.h"

#include "Core/LocalizedStandardOrder.h"
#include "Platform/ApplicationLocation.h"
#include "Platform/Linux/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace ApplicationIndex {

namespace {

// Applications sit in the folder or in sub-folders (their ids then carry the folder names);
// nobody nests them deeper than this.
constexpr int kMaximumDepth = 3;

// A bare name is searched for on the PATH; a name with a slash must be absolute, so "bin/tool"
// fails. isFile() matters because folders usually carry the execute bit too.
bool programExists(const QString& program)
{
    if (program.isEmpty()) {
        return false;
    }
    if (!program.contains(QLatin1Char('/'))) {
        return !QStandardPaths::findExecutable(program).isEmpty();
    }
    const QFileInfo info(program);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

bool intersects(const QStringList& a, const QStringList& b)
{
    return std::any_of(a.cbegin(), a.cend(), [&b](const QString& x) { return b.contains(x); });
}

// An absent OnlyShowIn allows every desktop, while one that is present must match, hence the
// contains() test. With no current desktop known, entries with OnlyShowIn are therefore left out
// and NotShowIn excludes nothing. A TryExec key with an empty value also hides the entry, since
// programExists() refuses it.
bool isShown(const DesktopEntry& entry, const QStringList& desktops)
{
    if (entry.value(QStringLiteral("Type")) != QLatin1String("Application") ||
        entry.boolean(QStringLiteral("NoDisplay")) || entry.boolean(QStringLiteral("Hidden"))) {
        return false;
    }
    if (entry.contains(QStringLiteral("OnlyShowIn")) &&
        !intersects(entry.list(QStringLiteral("OnlyShowIn")), desktops)) {
        return false;
    }
    if (intersects(entry.list(QStringLiteral("NotShowIn")), desktops)) {
        return false;
    }
    return !entry.contains(QStringLiteral("TryExec")) ||
           programExists(entry.value(QStringLiteral("TryExec")));
}

// The state of one scan. seenIds spans all folders, so the order of the folder() calls sets which
// file wins an id.
struct Walk {
    QString localeName;
    QStringList desktops;
    QSet<QString> seenIds;
    QList<IndexedApplication> found;

    void folder(const QString& path, const QString& idPrefix, int depth)
    {
        // The starting folder is depth 0, so entries up to three sub-folders down are read.
        if (depth > kMaximumDepth) {
            return;
        }
        // Sorting by name makes the outcome repeatable when "a-b.desktop" and "a/b.desktop" in one
        // folder yield the same id. The System flag also lists broken links, so a dangling
        // .desktop link still claims its id.
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QFileInfo& info : entries) {
            const QString name = info.fileName();
            if (name.startsWith(QLatin1Char('.'))) {
                continue;
            }
            if (info.isDir()) {
                // Links to folders are not followed: they could lead anywhere, or in a circle.
                if (!info.isSymLink()) {
                    // "office/writer.desktop" gets the id "office-writer.desktop".
                    folder(info.filePath(), idPrefix + name + QLatin1Char('-'), depth + 1);
                }
                continue;
            }
            if (name.endsWith(QLatin1String(".desktop"))) {
                file(info.filePath(), idPrefix + name);
            }
        }
    }

    void file(const QString& path, const QString& id)
    {
        if (seenIds.contains(id)) {
            return;
        }
        // The most important folder decides for an id, also when it hides the application.
        seenIds.insert(id);
        const auto entry = DesktopEntry::read(path);
        if (!entry || !isShown(*entry, desktops)) {
            return;
        }
        QString name = localizedName(*entry, localeName);
        if (name.isEmpty()) {
            // folder() passes only names ending in ".desktop", so the suffix is there to cut:
            // "office-writer.desktop" shows as "office-writer".
            name = id.chopped(int(qstrlen(".desktop")));
        }
        IndexedApplication application(name, id, QUrl::fromLocalFile(path));
        application.comment = localizedValue(*entry, QStringLiteral("Comment"), localeName).simplified();
        application.opensWebAddresses =
            entry->list(QStringLiteral("MimeType")).contains(QStringLiteral("x-scheme-handler/https"));
        application.startupWMClass = entry->value(QStringLiteral("StartupWMClass")).trimmed();
        found.append(application);
    }
};

} // namespace

// The variables are tried in the POSIX order of precedence, and one set to an empty string counts
// as unset.
QString currentLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = QString::fromLocal8Bit(qgetenv(variable));
        if (!value.isEmpty()) {
            return value;
        }
    }
    return QLocale().name();
}

// "ubuntu:GNOME" gives two names, and an unset variable gives an empty list.
QStringList currentDesktops()
{
    return QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString localizedName(const DesktopEntry& entry, const QString& localeName)
{
    return localizedValue(entry, QStringLiteral("Name"), localeName);
}

QString localizedValue(const DesktopEntry& entry, const QString& key, const QString& localeName)
{
    // "ja_JP.UTF-8@mod" → language "ja", country "JP", modifier "mod"; the encoding plays no part.
    QString locale = localeName;
    QString modifier;
    // The modifier is cut off before the encoding, because truncating at the dot first would lose
    // it. "sr_RS.UTF-8@latin" yields "latin", then "sr_RS", and the keys tried are sr_RS@latin,
    // sr_RS, sr@latin and sr.
    if (const qsizetype at = locale.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = locale.mid(at + 1);
        locale.truncate(at);
    }
    if (const qsizetype dot = locale.indexOf(QLatin1Char('.')); dot >= 0) {
        locale.truncate(dot);
    }
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    const QString country =
        locale.contains(QLatin1Char('_')) ? locale.section(QLatin1Char('_'), 1) : QString();
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty()) {
        keys << language + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    }
    if (!country.isEmpty()) {
        keys << language + QLatin1Char('_') + country;
    }
    if (!modifier.isEmpty()) {
        keys << language + QLatin1Char('@') + modifier;
    }
    // C and POSIX name no language, so "C.UTF-8" leaves no keys and the plain value is used.
    if (!language.isEmpty() && language != QLatin1String("C") && language != QLatin1String("POSIX")) {
        keys << language;
    }
    for (const QString& suffix : keys) {
        const QString localized = QStringLiteral("%1[%2]").arg(key, suffix);
        // Presence decides, not content: an empty translation still wins over the plain key, and
        // for a name file() then falls back to the id.
        if (entry.contains(localized)) {
            return entry.value(localized);
        }
    }
    return entry.value(key);
}

QList<IndexedApplication> scan(const QStringList& folders, const QString& localeName,
                               const QStringList& desktops)
{
    Walk walk{localeName, desktops, {}, {}};
    for (const QString& folder : folders) {
        walk.folder(folder, QString(), 0);
    }
    // A stable sort keeps applications with equal names in the order of their folders.
    std::stable_sort(walk.found.begin(), walk.found.end(),
                     [](const IndexedApplication& a, const IndexedApplication& b) {
                         return LocalizedStandardOrder::lessThan(a.name, b.name);
                     });
    return walk.found;
}

QList<IndexedApplication> scan()
{
    return scan(ApplicationLocation::applicationFolders(), currentLocaleName(), currentDesktops());
}

// Each call walks all folders again, so looking up several ids is cheaper over one scan() result.
// Ids are unique in that list, which makes the first match the only one.
std::optional<IndexedApplication> find(const QString& bundleIdentifier)
{
    for (const IndexedApplication& application : scan()) {
        if (application.bundleIdentifier == bundleIdentifier) {
            return application;
        }
    }
    return std::nullopt;
}

} // namespace ApplicationIndex
