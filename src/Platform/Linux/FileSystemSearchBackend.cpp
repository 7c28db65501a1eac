/*
 * Answers a search by parsing its predicate once and then working through a queue of folders,
 * reading each directory straight from the system. Subfolders join the end of the queue, which is
 * what puts shallow paths first. Each entry is typed, checked for a usable name, queued if it is a
 * folder, and then matched. The time limit and the result limit both end the walk with the paths
 * found so far.
 */
#include "Platform/Linux/FileSystemSearchBackend.h"

#include "Core/FileSearchExclusion.h"
#include "Core/FileSearchPredicate.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>

#include <deque>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Uses lstat, so a link gives its own time and not its target's. Seconds and nanoseconds become
// milliseconds: 5 s and 250,000,000 ns give 5250. An entry that cannot be read gives an invalid
// date.
QDateTime modificationTime(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        return {};
    }
    return QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                          info.st_mtim.tv_nsec / 1'000'000);
}

enum class EntryType { file, folder, link, other };

// Takes the type readdir already delivered and calls lstat only when the file system left it
// unknown, which saves a system call per entry elsewhere. Sockets, pipes, devices and entries that
// cannot be read count as other.
EntryType typeOf(const dirent* entry, const QByteArray& path)
{
    switch (entry->d_type) {
    case DT_REG:
        return EntryType::file;
    case DT_DIR:
        return EntryType::folder;
    case DT_LNK:
        return EntryType::link;
    case DT_UNKNOWN:
        break;
    default:
        return EntryType::other;
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        return EntryType::other;
    }
    if (S_ISREG(info.st_mode)) {
        return EntryType::file;
    }
    if (S_ISDIR(info.st_mode)) {
        return EntryType::folder;
    }
    return S_ISLNK(info.st_mode) ? EntryType::link : EntryType::other;
}

} // namespace

FileSystemSearchBackend::FileSystemSearchBackend(std::chrono::milliseconds timeLimit) : m_timeLimit(timeLimit)
{}

// No value means the predicate could not be parsed; an empty list means a valid search that found
// nothing.
std::optional<QStringList> FileSystemSearchBackend::paths(const FileSearchRequest& request)
{
    const auto predicate = FileSearchPredicate::parse(request.predicate, QDate::currentDate());
    if (!predicate) {
        return std::nullopt;
    }
    const QDeadlineTimer deadline(m_timeLimit);
    QStringList found;
    std::deque<QString> folders;
    for (const QString& folder : request.folders) {
        const QString standardized = FileSearchExclusion::standardizedPath(folder);
        if (!standardized.isEmpty() &&
            !FileSearchExclusion::isExcludedByFolder(standardized, request.excludedPaths)) {
            folders.push_back(standardized);
        }
    }
    std::size_t visited = 0;
    while (!folders.empty() && found.size() < request.maximumResults) {
        const QString folder = folders.front();
        folders.pop_front();
        const QByteArray encodedFolder = QFile::encodeName(folder);
        DIR* directory = ::opendir(encodedFolder.constData());
        if (!directory) {
            continue; // unreadable folders are passed over
        }
        while (const dirent* entry = ::readdir(directory)) {
            // Reading the clock for every entry would cost more than the check is worth.
            if (++visited % 256 == 0 && deadline.hasExpired()) {
                // Leaves only the loop over this folder, so the directory is still closed; the
                // check after closedir then ends the walk.
                break;
            }
            const char* rawName = entry->d_name;
            if (rawName[0] == '.') {
                continue; // ".", ".." and hidden entries
            }
            // Built from the raw bytes, so lstat gets the name exactly as it is on disk. The slash
            // is left out after the root: "/" and "etc" give "/etc", not "//etc".
            const QByteArray encodedPath =
                encodedFolder + (encodedFolder.endsWith('/') ? QByteArray() : QByteArray("/")) + rawName;
            const EntryType type = typeOf(entry, encodedPath);
            if (type == EntryType::other) {
                continue;
            }
            const QString name = QFile::decodeName(rawName);
            const QString path = QFile::decodeName(encodedPath);
            // A name that is not valid UTF-8 decodes with replacement characters, into a path that
            // names nothing: such an entry (and what lies in it) can be neither listed nor opened.
            if (name.contains(QChar::ReplacementCharacter) && QFile::encodeName(path) != encodedPath) {
                qInfo().noquote() << QStringLiteral("Quorlin: file search passes over %1, whose name is "
                                                    "not valid UTF-8")
                                         .arg(QString::fromLatin1(encodedPath.toPercentEncoding("/")));
                continue;
            }
            // A folder is queued and then matched like any other entry, so it can be a result
            // itself; an excluded one is neither entered nor listed.
            if (type == EntryType::folder) {
                if (FileSearchExclusion::isExcludedByFolder(path, request.excludedPaths)) {
                    continue;
                }
                folders.push_back(path);
            }
            // The time is handed over as a function, so the lstat behind it runs only if the
            // predicate asks for it.
            const bool matches =
                predicate->matches(name, [&encodedPath] { return modificationTime(encodedPath); });
            if (matches &&
                !FileSearchExclusion::isExcluded(path, request.excludedPaths, request.excludedExtensions)) {
                found.append(path);
                if (found.size() >= request.maximumResults) {
                    break;
                }
            }
        }
        ::closedir(directory);
        // Also catches folders too small to reach the check made at every 256th entry.
        if (deadline.hasExpired()) {
            break;
        }
    }
    return found;
}
