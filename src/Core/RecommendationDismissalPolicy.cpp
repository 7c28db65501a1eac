/*
 * Allows dismissal of applications and websites while the query is blank; white space alone counts
 * as blank.
 */
#include "Core/RecommendationDismissalPolicy.h"

namespace RecommendationDismissalPolicy {

bool canDismiss(const QString& query, CandidateKind kind)
{
    return query.trimmed().isEmpty() &&
           (kind == CandidateKind::application || kind == CandidateKind::website);
}

} // namespace RecommendationDismissalPolicy
