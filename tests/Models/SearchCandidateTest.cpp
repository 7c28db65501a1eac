/*
 * Checks what a search result row shows for its kind and action: badge text, tint and symbol. The
 * badge normally repeats the label of the kind, but web searches differ, because there the action
 * decides between "Web" and "AI". The conversions between kinds and their raw texts are checked as
 * well, along with the tints of the launcher's filter kinds.
 */
#include "Models/SearchCandidate.h"
#include "Models/LauncherFilterKind.h"

#include <gtest/gtest.h>

namespace {

// Sets just the two fields that the badge tests vary and leaves the rest at their defaults.
// Without an action given, the row follows its kind alone.
SearchCandidate candidate(CandidateKind kind, CandidateAction action = CandidateActions::None{})
{
    SearchCandidate c;
    c.kind = kind;
    c.action = std::move(action);
    return c;
}

TEST(SearchCandidateTest, BadgesFollowKindAndAction)
{
    // Badge and label part ways here: the kind's label is "Google", as checked below, but the row
    // shows "Web".
    const auto google = candidate(CandidateKind::webSearch, CandidateActions::Google{QStringLiteral("q")});
    EXPECT_EQ(google.badge(), "Web");
    EXPECT_EQ(google.badgeTint(), CandidateTint::blue);
    // Same kind as the row above, so only the action can account for the different badge and the
    // missing tint.
    const auto ai = candidate(CandidateKind::webSearch, CandidateActions::AISearch{QStringLiteral("q")});
    EXPECT_EQ(ai.badge(), "AI");
    EXPECT_EQ(ai.badgeTint(), std::nullopt);
    // An AI search has no tint whatever its kind.
    EXPECT_EQ(candidate(CandidateKind::command, CandidateActions::AISearch{}).badgeTint(), std::nullopt);

    const auto website = candidate(CandidateKind::website);
    EXPECT_EQ(website.badge(), "Web");
    EXPECT_EQ(website.badgeTint(), CandidateTint::blue);
    EXPECT_EQ(CandidateKinds::label(CandidateKind::website), "Web");
    EXPECT_EQ(CandidateKinds::label(CandidateKind::webSearch), "Google");

    // Kinds whose badge equals their label. website and webSearch are left out because they are
    // checked above.
    struct Case {
        CandidateKind kind;
        const char* label;
        const char* symbol;
        // An empty optional means that the row has no tint at all, which is distinct from any
        // colour.
        std::optional<CandidateTint> tint;
    };
    const Case cases[] = {
        {CandidateKind::application, "App", "app.fill", CandidateTint::orange},
        {CandidateKind::file, "File", "doc.fill", std::nullopt},
        {CandidateKind::folder, "Folder", "folder.fill", CandidateTint::sky},
        {CandidateKind::command, "Command", "command", CandidateTint::green},
        {CandidateKind::snippet, "Snippet", "text.quote", std::nullopt},
        {CandidateKind::workflow, "Workflow", "point.3.connected.trianglepath.dotted", CandidateTint::green},
        {CandidateKind::agent, "Local AI", "sparkles", std::nullopt},
        {CandidateKind::integration, "Skill", "arrow.up.forward.app.fill", std::nullopt},
        {CandidateKind::note, "Appleメモ", "note.text", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto row = candidate(c.kind);
        EXPECT_EQ(CandidateKinds::label(c.kind), QString::fromUtf8(c.label));
        EXPECT_EQ(row.badge(), QString::fromUtf8(c.label));
        EXPECT_EQ(CandidateKinds::symbolName(c.kind), QString::fromUtf8(c.symbol));
        EXPECT_EQ(row.badgeTint(), c.tint) << c.label;
    }
}

TEST(SearchCandidateTest, KindsFromRawValuesAreExact)
{
    // Going through allCases() brings a newly listed kind under this check without an edit here.
    // It fails if toRaw() and fromRaw() disagree.
    for (const auto kind : CandidateKinds::allCases()) {
        EXPECT_EQ(fromRaw<CandidateKind>(toRaw(kind)), kind);
    }
    EXPECT_EQ(fromRaw<CandidateKind>(QStringLiteral("webSearch")), CandidateKind::webSearch);
    EXPECT_EQ(fromRaw<CandidateKind>(QStringLiteral("WebSearch")), std::nullopt);
    EXPECT_EQ(fromRaw<CandidateKind>(QString()), std::nullopt);
    EXPECT_EQ(fromRaw<LauncherFilterKind>(QStringLiteral("Website")), std::nullopt);
    EXPECT_EQ(tint(LauncherFilterKind::website), CandidateTint::blue);
    EXPECT_EQ(tint(LauncherFilterKind::file), std::nullopt);
    EXPECT_EQ(tint(LauncherFilterKind::folder), CandidateTint::sky);
}

} // namespace
