#pragma once

#include "Models/FileProblem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class UserDefaults;

// The first launch of a new (or older) version copies the user's hand-made data into a dated
// folder beside the data folder before any store opens it, and keeps the three newest copies. A
// copy is made in a hidden staging folder and only renamed into place when whole, so a failure
// never leaves a partial backup under a "backup-" name, and the version is recorded only after
// a whole backup.
namespace UpdateDataBackupService {

inline const QString lastPreparedVersionKey = QStringLiteral("updateDataBackup.lastPreparedVersion");
constexpr int kKeptBackups = 3;

// The data folder's items that are backed up, in order.
const QStringList& items();

// Copies a file or a whole folder (links are copied as links; devices, sockets and pipes are
// skipped). False with the reason on failure.
using CopyItem = std::function<bool(const QString& from, const QString& to, QString* error)>;
bool copyItem(const QString& from, const QString& to, QString* error);

struct Outcome {
    std::optional<QString> backupFolder; // the new backup; absent when none was needed
    std::optional<QString> error;        // why the backup failed; the version is then not recorded
    FileProblem problem;                 // the same, for the user in the interface's language
};

// One backup to make: what `plan` decided on the main thread, for `run` on any thread.
struct Plan {
    QString currentVersion;
    QString dataFolder;
    QStringList present; // the listed items found in the data folder
    QString root;        // the backup root
    QString name;        // the backup folder's name before it is made unique
};

// `backupRoot` absent: "Quorlin Update Backups" beside the data folder. Absent when no copy is
// needed; a data folder without any listed item records the version at once.
std::optional<Plan> plan(const QString& currentVersion, const QString& dataFolder,
                         const std::optional<QString>& backupRoot, UserDefaults& defaults,
                         const QDateTime& now);
// The copy itself. It touches no user defaults, so it may run off the main thread.
Outcome run(const Plan& plan, const CopyItem& copy = copyItem);
// Records the version after a whole backup; a failed one is left unrecorded so the next launch tries
// again.
void record(const Plan& plan, const Outcome& outcome, UserDefaults& defaults);
// The paths of the data folder a backup reads, for holding their writes back meanwhile.
QStringList guardedPaths(const QString& dataFolder);

// plan, run and record in one go.
Outcome backupIfNeeded(const QString& currentVersion, const QString& dataFolder,
                       const std::optional<QString>& backupRoot, UserDefaults& defaults, const QDateTime& now,
                       const CopyItem& copy = copyItem);

// "short version-build" from the build information, "unknown" for a part that is missing.
QString versionIdentity(const QVariantMap& info);
// ASCII letters, digits, ".", "_" and "-" kept, every other character made "-"; "unknown" when empty.
QString safeComponent(const QString& text);

} // namespace UpdateDataBackupService
