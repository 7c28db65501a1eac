#pragma once

#include "Models/AppLanguage.h"
#include "Models/SearchCandidate.h"
#include "Platform/RunningApplications.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// Queries that ask to quit a running application ("終了", "quit fire", "Firefoxを終了") and the
// rows that do it, scored 10000 so they lead the list. An application's bundle identifier here is
// its desktop-file id, its bundle location the desktop entry's path.
namespace RunningApplicationQuitPolicy {

inline constexpr double kScore = 10000;

// Never offered for quitting.
const QSet<QString>& excludedBundleIdentifiers();

// The application name the query filters by; empty for every running application; absent when
// the query does not ask to quit anything. The name keeps the user's letter case.
std::optional<QString> filter(const QString& query);

// One row per quittable application whose name matches the filter, in the order of `running`. The
// process `ownProcessId` (this program; 0 for none) is never offered, whatever its windows are called.
QList<SearchCandidate> candidates(const QString& query, const QList<RunningApplication>& running,
                                  qint32 ownProcessId, AppLanguage language);

// Symbolic links resolved, lower-cased, without leading or trailing "/": equal for one application.
QString normalizedPath(const QUrl& url);

} // namespace RunningApplicationQuitPolicy
