/*
 * Chooses the pinned identifiers to show in one pass that skips the recent ones.
 */
#include "Core/EmptyLauncherSectionPolicy.h"

namespace EmptyLauncherSectionPolicy {

QStringList pinnedIDs(const QStringList& pinned, const QSet<QString>& recent, int limit)
{
    QStringList ids;
    for (const QString& id : pinned) {
        // Counts kept identifiers, so skipped ones use up no place; a limit below 1 means no
        // limit.
        if (limit >= 1 && ids.size() >= limit) {
            break;
        }
        if (!recent.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

} // namespace EmptyLauncherSectionPolicy
