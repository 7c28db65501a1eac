/*
 * Derives a row's badge text and tint from its kind, looking at the action as well because a web
 * search and an AI search can share the kind webSearch.
 */
#include "Models/SearchCandidate.h"

QString SearchCandidate::badge() const
{
    if (kind == CandidateKind::webSearch) {
        return std::holds_alternative<CandidateActions::AISearch>(action) ? QStringLiteral("AI")
                                                                          : QStringLiteral("Web");
    }
    return CandidateKinds::label(kind);
}

std::optional<CandidateTint> SearchCandidate::badgeTint() const
{
    // Tested before the kind, since an AI search of kind webSearch would otherwise take the blue
    // tint below.
    if (std::holds_alternative<CandidateActions::AISearch>(action)) {
        return std::nullopt;
    }
    switch (kind) {
    case CandidateKind::application:
        return CandidateTint::orange;
    case CandidateKind::folder:
        return CandidateTint::sky;
    case CandidateKind::command:
    // Workflows share the commands' green.
    case CandidateKind::workflow:
        return CandidateTint::green;
    case CandidateKind::webSearch:
    case CandidateKind::website:
        return CandidateTint::blue;
    case CandidateKind::file:
    case CandidateKind::snippet:
    case CandidateKind::agent:
    case CandidateKind::integration:
    case CandidateKind::note:
        return std::nullopt;
    }
    return std::nullopt;
}
