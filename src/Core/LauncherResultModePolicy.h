#pragma once

#include "Core/LauncherKindFilter.h"
#include "Models/SearchCandidate.h"

#include <QList>
#include <QString>

#include <functional>

// Which list the launcher shows for a query: the filtered live results while something is typed;
// on an empty query the tagged list for a chosen tag, else the empty-query list, both asked
// afresh; with a file type chosen, the file rows among the live results.
namespace LauncherResultModePolicy {
QList<SearchCandidate>
candidates(const QString& query, const QList<SearchCandidate>& liveResults, const LauncherKindFilter& filter,
           const std::function<QList<SearchCandidate>()>& launcherCandidates,
           const std::function<QList<SearchCandidate>(const QString&)>& taggedCandidates);
} // namespace LauncherResultModePolicy
