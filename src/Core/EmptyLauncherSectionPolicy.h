#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// How the empty launcher splits into its sections.
namespace EmptyLauncherSectionPolicy {
// The pinned identifiers not already shown as recent, in the user's order; with a limit of 1 or
// more only that many of them.
QStringList pinnedIDs(const QStringList& pinned, const QSet<QString>& recent, int limit);
} // namespace EmptyLauncherSectionPolicy
