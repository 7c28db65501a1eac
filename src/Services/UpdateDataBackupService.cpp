/*
 * Decides whether a version change calls for a copy of the user's data, makes that copy and thins
 * out the older ones. Control runs from plan, which reads the defaults and the data folder,
 * through run, which turns the Plan into a folder on disk, to record, which stores the version if
 * the Outcome allows it. The Plan carries what run needs, so only plan and record touch the
 * defaults. One item list decides both what is copied and which paths are guarded.
 */
#include "Services/UpdateDataBackupService.h"

#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>

namespace UpdateDataBackupService {
namespace {

// Fixed-width digits in UTC make the names sort by time, which pruneBackups relies on: 5 March
// 2024, 09:07:02 UTC gives "20240305-090702". Local time could step back when the clocks change.
QString timestamp(const QDateTime& now)
{
    return now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// The name itself when free; else the name with "-" and 8 characters of a new UUID.
QString uniqueDestination(const QString& path)
{
    // The existence test looks through a link, so a link whose target is gone would pass for a
    // free name without the first test.
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path)) {
        return path;
    }
    return path + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// A link counts as a link, never as the folder it points at: pruning must not follow one.
bool isRealFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

FileProblem updateBackupProblem(FileProblem::Kind kind, const QString& path, int code = 0)
{
    return {kind, path, code, -1, {}};
}

// The English line for the log, and the same for the user.
struct PruneFailure {
    QString error;
    FileProblem problem;
};

// Stops at the first folder it cannot remove, so the ones older than that stay as well. No value
// means success, also when there was nothing to remove.
std::optional<PruneFailure> pruneBackups(const QString& root)
{
    QDir dir(root);
    if (!dir.exists()) {
        return PruneFailure{QStringLiteral("cannot list %1").arg(root),
                            updateBackupProblem(FileProblem::Kind::notListed, root)};
    }
    QList<QFileInfo> backups;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.fileName().startsWith(QLatin1String("backup-")) && isRealFolder(entry)) {
            backups.append(entry);
        }
    }
    // The time follows the common prefix, so descending names put the newest first without relying
    // on file dates. With five backups and three kept, the loop below removes indexes 3 and 4, the
    // two oldest.
    std::sort(backups.begin(), backups.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() > b.fileName(); });
    for (qsizetype i = kKeptBackups; i < backups.size(); ++i) {
        if (!QDir(backups.at(i).filePath()).removeRecursively()) {
            // Taken before the messages are built, as that work may change errno.
            const int code = errno;
            return PruneFailure{
                QStringLiteral("cannot remove the old backup %1").arg(backups.at(i).filePath()),
                updateBackupProblem(FileProblem::Kind::notDeleted, backups.at(i).filePath(), code)};
        }
    }
    return std::nullopt;
}

} // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. An
// entry added here is looked for by plan, copied by run and guarded during the copy, with no other
// list to change.
const QStringList& items()
{
    static const QStringList list{
        QStringLiteral("Workflows"),
        QStringLiteral("Scripts"),
        QStringLiteral("workflow-builder-session.json"),
        QStringLiteral("shortcut-library.json"),
        QStringLiteral("Hotkey Icons"),
        QStringLiteral("application-aliases.json"),
        QStringLiteral("pinned-candidates.json"),
        QStringLiteral("dock.json"),
        QStringLiteral("pinned-applications.json"),
        QStringLiteral("websites.json"),
        QStringLiteral("website-icon-rules.json"),
        QStringLiteral("WebsiteIcons"),
        QStringLiteral("snippets.json"),
        QStringLiteral("quick-commands.json"),
    };
    return list;
}

// Links are tested first because the folder and file tests look through them: a link to a folder
// would otherwise be copied as that folder's whole contents. Folders recurse. The first failure
// ends the copy and leaves what was already made, which run clears away with its staging folder.
bool copyItem(const QString& from, const QString& to, QString* error)
{
    const auto failed = [error](const QString& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    const QFileInfo source(from);
    if (source.isSymLink()) {
        return QFile::link(source.symLinkTarget(), to) ||
               failed(QStringLiteral("cannot copy the link %1").arg(from));
    }
    if (source.isDir()) {
        if (!QDir().mkpath(to)) {
            return failed(QStringLiteral("cannot create %1").arg(to));
        }
        const QDir dir(from);
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // The same error pointer goes down the recursion, so the reason set for the innermost
            // item reaches the caller unchanged.
            if (!copyItem(dir.filePath(name), QDir(to).filePath(name), error)) {
                return false;
            }
        }
        return true;
    }
    // A path that no longer exists lands here too, so an item deleted after plan listed it does
    // not fail the backup.
    if (!source.isFile()) {
        return true; // a pipe, socket or device is no user data, and reading one could block
    }
    QFile file(from);
    if (!file.copy(to)) {
        // The program runs while it is backed up: a file that went away since the folder was
        // listed (a save's temporary file, renamed into place) held nothing to keep.
        if (!QFileInfo::exists(from) && !QFileInfo(from).isSymLink()) {
            // Whatever the attempt may have left at the destination goes too, so that no piece of
            // a file ends up in the backup.
            QFile::remove(to);
            return true;
        }
        return failed(QStringLiteral("cannot copy %1: %2").arg(from, file.errorString()));
    }
    return true;
}

// Keeps a version text from adding a folder level or an awkward character to the backup's name:
// "2.0 (beta)" becomes "2.0--beta-", and a "/" becomes "-".
QString safeComponent(const QString& text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString safe = text;
    safe.replace(unsafe, QStringLiteral("-"));
    return safe.isEmpty() ? QStringLiteral("unknown") : safe;
}

// A part counts only when it is held as a string: "1.4" with the build stored as the number 42
// gives "1.4-unknown".
QString versionIdentity(const QVariantMap& info)
{
    const auto part = [&info](const char* key) {
        const QVariant value = info.value(QString::fromLatin1(key));
        return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("unknown");
    };
    return part("CFBundleShortVersionString") + QLatin1Char('-') + part("CFBundleVersion");
}

std::optional<Plan> plan(const QString& currentVersion, const QString& dataFolder,
                         const std::optional<QString>& backupRoot, UserDefaults& defaults,
                         const QDateTime& now)
{
    const std::optional<QString> previous = defaults.stringValue(lastPreparedVersionKey);
    // An absent record equals no string, so data without a recorded version goes on to be backed
    // up. Only equality is tested, hence an older version counts as a change too.
    if (previous == currentVersion) {
        return std::nullopt;
    }
    const QDir data(dataFolder);
    QStringList present;
    for (const QString& item : items()) {
        const QFileInfo info(data.filePath(item));
        if (info.exists() || info.isSymLink()) {
            present.append(item);
        }
    }
    if (present.isEmpty()) {
        // Without this record, the next launch of the same version would find the data made
        // meanwhile and back it up as if it came from another version.
        defaults.setString(lastPreparedVersionKey, currentVersion);
        return std::nullopt;
    }
    Plan plan;
    plan.currentVersion = currentVersion;
    plan.dataFolder = dataFolder;
    plan.present = present;
    // The path is cleaned first because a trailing slash would make the data folder its own parent
    // here, and the backups would land inside it.
    plan.root = backupRoot.value_or(
        QFileInfo(QDir::cleanPath(dataFolder)).dir().filePath(QStringLiteral("Quorlin Update Backups")));
    // Going from "1.4-40" to "1.5-50" gives "backup-20240305-090702-1.4-40-to-1.5-50"; with no
    // recorded version the middle part is "existing-data".
    plan.name = QStringLiteral("backup-%1-%2-to-%3")
                    .arg(timestamp(now), safeComponent(previous.value_or(QStringLiteral("existing-data"))),
                         safeComponent(currentVersion));
    return plan;
}

Outcome run(const Plan& plan, const CopyItem& copy)
{
    const QString& root = plan.root;
    // A successful call need not clear errno, so it is zeroed to keep an earlier error out of the
    // report.
    errno = 0;
    if (!QDir().mkpath(root)) {
        return {std::nullopt, QStringLiteral("cannot create %1").arg(root),
                updateBackupProblem(FileProblem::Kind::folderNotMade, root, errno)};
    }
    const QDir data(plan.dataFolder);
    const QString destination = uniqueDestination(QDir(root).filePath(plan.name));
    // Staging lies in the same root as the destination, so the final rename moves a folder within
    // one place instead of copying it again.
    const QString staging = QDir(root).filePath(QStringLiteral(".incomplete-") +
                                                QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());

    const auto abandon = [&staging](const QString& error, const FileProblem& problem) -> Outcome {
        QDir(staging).removeRecursively();
        return {std::nullopt, error, problem};
    };
    errno = 0;
    if (!QDir().mkdir(staging)) {
        return abandon(QStringLiteral("cannot create %1").arg(staging),
                       updateBackupProblem(FileProblem::Kind::folderNotMade, staging, errno));
    }
    for (const QString& item : plan.present) {
        QString error;
        if (!copy(data.filePath(item), QDir(staging).filePath(item), &error)) {
            return abandon(error, updateBackupProblem(FileProblem::Kind::notCopied, data.filePath(item)));
        }
    }
    if (!QDir().rename(staging, destination)) {
        return abandon(QStringLiteral("cannot move the backup into %1").arg(destination),
                       updateBackupProblem(FileProblem::Kind::notMovedInto, destination));
    }
    // A failed prune keeps the new backup but records nothing, so the next launch tries again.
    if (const std::optional<PruneFailure> failure = pruneBackups(root)) {
        // Folder and error are both set here, which tells this case from a failed copy, where the
        // folder is absent.
        return {destination, failure->error, failure->problem};
    }
    return {destination, std::nullopt, {}};
}

void record(const Plan& plan, const Outcome& outcome, UserDefaults& defaults)
{
    // Both tests matter: a failed prune has a folder but also an error, and an empty outcome has
    // neither.
    if (outcome.backupFolder && !outcome.error) {
        defaults.setString(lastPreparedVersionKey, plan.currentVersion);
    }
}

// Names items that do not exist yet as well, unlike the Plan's list, so a file first created
// during the copy is guarded too.
QStringList guardedPaths(const QString& dataFolder)
{
    QStringList paths;
    for (const QString& item : items()) {
        paths.append(QDir(dataFolder).filePath(item));
    }
    return paths;
}

Outcome backupIfNeeded(const QString& currentVersion, const QString& dataFolder,
                       const std::optional<QString>& backupRoot, UserDefaults& defaults, const QDateTime& now,
                       const CopyItem& copy)
{
    const std::optional<Plan> planned = plan(currentVersion, dataFolder, backupRoot, defaults, now);
    if (!planned) {
        // Neither folder nor error: no backup was needed.
        return {};
    }
    const Outcome outcome = run(*planned, copy);
    record(*planned, outcome, defaults);
    return outcome;
}

} // namespace UpdateDataBackupService
