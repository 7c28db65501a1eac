/*
 * Checks which rows of the list may be dismissed as recommendations: applications and websites,
 * and only while nothing has been typed.
 */
#include "Core/RecommendationDismissalPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(RecommendationDismissalPolicyTest, OnlyApplicationsAndWebsitesOfTheEmptyList)
{
    struct Case {
        const char* query;
        CandidateKind kind;
        bool canDismiss;
    };
    // A query of white space counts as empty. Commands, files and folders are refused even then.
    const Case cases[] = {
        {"", CandidateKind::application, true},   {" \n\t", CandidateKind::website, true},
        {"a", CandidateKind::application, false}, {"", CandidateKind::command, false},
        {"", CandidateKind::file, false},         {"", CandidateKind::folder, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecommendationDismissalPolicy::canDismiss(QString::fromUtf8(c.query), c.kind), c.canDismiss)
            << c.query << " " << toRaw(c.kind).toStdString();
    }
}

} // namespace
