/*
 * Picks the rows to present from the live results or from one of two callbacks. The callbacks run
 * only for an empty query without a file type, and their lists are returned as they come, without
 * passing through the filter.
 */
#include "Core/LauncherResultModePolicy.h"

#include "Core/TextFold.h"

namespace LauncherResultModePolicy {

QList<SearchCandidate>
candidates(const QString& query, const QList<SearchCandidate>& liveResults, const LauncherKindFilter& filter,
           const std::function<QList<SearchCandidate>()>& launcherCandidates,
           const std::function<QList<SearchCandidate>(const QString&)>& taggedCandidates)
{
    QList<SearchCandidate> presented;
    if (!TextFold::fold(query).isEmpty()) {
        for (const SearchCandidate& candidate : liveResults) {
            if (filter.allows(candidate)) {
                presented.append(candidate);
            }
        }
        return presented;
    }
    if (!filter.fileType) {
        return filter.tag ? taggedCandidates(*filter.tag) : launcherCandidates();
    }
    for (const SearchCandidate& candidate : liveResults) {
        // The kind is tested as well because the filter lets built-in actions through under a file
        // type.
        if (candidate.kind == CandidateKind::file && filter.allows(candidate)) {
            presented.append(candidate);
        }
    }
    return presented;
}

} // namespace LauncherResultModePolicy
