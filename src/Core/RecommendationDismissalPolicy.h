#pragma once

#include "Models/CandidateKind.h"

#include <QString>

// A recommendation can be removed only from the empty-query list, and only for applications and
// websites: everything else there is pinned, recent or built in.
namespace RecommendationDismissalPolicy {
bool canDismiss(const QString& query, CandidateKind kind);
} // namespace RecommendationDismissalPolicy
