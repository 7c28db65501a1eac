#include "Core/WorkflowCandidates.h"
#include "Core/SearchScorer.h"

#include "SearchSourceFixture.h"

namespace {

WorkflowDefinition candidateCommand(const QString& id, const QString& name, const QStringList& keywords = {},
                                    const QStringList& triggers = {}, bool anyInput = false)
{
    WorkflowDefinition definition;
    definition.id = id;
    definition.name = name;
    definition.description = name + " の説明";
    definition.keywords = keywords;
    definition.triggerPhrases = triggers;
    definition.acceptsAnyInput = anyInput;
    definition.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://example.com/?q={query}"}};
    return definition;
}

class WorkflowCandidatesTest : public SearchSourceTest {};

TEST_F(WorkflowCandidatesTest, TriggerMatchesScoreByHowTheyMatched)
{
    const QList<WorkflowDefinition> commands{
        candidateCommand("user.translate", "Translate", {"translate"}),
        candidateCommand("user.weather", "天気を調べる", {}, {"天気"}),
        candidateCommand("user.any", "何でも", {}, {}, true),
    };
    learned = {{"workflow:user.translate", 7}};
    struct Case {
        QString query;
        QString id;
        double score;
        QString subtitle;
        QString input;
    } cases[] = {
        {"translate hello", "workflow:user.translate", 1327, "hello", "hello"},
        {"translate", "workflow:user.translate", 1327, "Translate の説明", ""},
        {"東京の天気", "workflow:user.weather", 1272, "東京の天気", "東京の天気"},
        {"  ほげ  ", "workflow:user.any", 150, "ほげ", "ほげ"},
    };
    for (const Case& c : cases) {
        const auto rows = WorkflowCandidates::candidates(c.query, commands, context);
        const auto row =
            std::find_if(rows.cbegin(), rows.cend(), [&c](const SearchCandidate& r) { return r.id == c.id; });
        ASSERT_NE(row, rows.cend()) << c.query.toStdString();
        EXPECT_EQ(row->score, c.score) << c.query.toStdString();
        EXPECT_EQ(row->subtitle, c.subtitle) << c.query.toStdString();
        EXPECT_EQ(row->kind, CandidateKind::workflow);
        EXPECT_EQ(actionAs<CandidateActions::RunWorkflow>(row->action).input, c.input)
            << c.query.toStdString();
    }
    const auto rows = WorkflowCandidates::candidates("translate hello", commands, context);
    EXPECT_EQ(rows.first().searchableText, "translate");

    settings.setLearningEnabled(false);
    EXPECT_EQ(WorkflowCandidates::candidates("translate hello", commands, context).first().score, 1320);
}

TEST_F(WorkflowCandidatesTest, TwoTriggerPhrasesScore1284)
{
    const QList<WorkflowDefinition> commands{candidateCommand("user.w", "予報", {}, {"天気", "予報"})};
    const auto rows = WorkflowCandidates::candidates("明日の天気予報", commands, context);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].score, 1284);
}

TEST_F(WorkflowCandidatesTest, TextMatchesRunWithTheQueryAsTyped)
{
    const QList<WorkflowDefinition> commands{candidateCommand("user.report", "Report", {"weekly"})};
    const QString query = " rep ";
    const auto rows = WorkflowCandidates::candidates(query, commands, context);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].subtitle, "Report の説明");
    EXPECT_EQ(rows[0].searchableText, "Report Report の説明 weekly");
    EXPECT_EQ(actionAs<CandidateActions::RunWorkflow>(rows[0].action).input, query);
    EXPECT_EQ(rows[0].score, *SearchScorer::textScore(query, rows[0].searchableText));
    EXPECT_TRUE(WorkflowCandidates::candidates("zzz", commands, context).isEmpty());
}

TEST_F(WorkflowCandidatesTest, DisabledCommandsYieldNothing)
{
    WorkflowDefinition disabled = candidateCommand("user.translate", "Translate", {"translate"});
    disabled.isEnabled = false;
    EXPECT_TRUE(WorkflowCandidates::candidates("translate hello", {disabled}, context).isEmpty());
    EXPECT_TRUE(WorkflowCandidates::candidates("Trans", {disabled}, context).isEmpty());
}

TEST(WorkflowCoverageTest, BuiltInCommandsHideTheQuickCommandsTheyReplace)
{
    WorkflowDefinition google = candidateCommand("quorlin.default.google-search", "Google");
    google.isEnabled = false; // hides even when disabled
    const WorkflowDefinition note = candidateCommand("quorlin.default.apple-note", "メモ");
    QuickCommandRule rule;
    rule.keyword = "G";
    rule.action = QuickCommandRule::ActionKind::google;
    EXPECT_TRUE(WorkflowCandidates::isCoveredByUnifiedCommand(rule, {google}));
    EXPECT_FALSE(WorkflowCandidates::isCoveredByUnifiedCommand(rule, {note}));
    rule.action = QuickCommandRule::ActionKind::web;
    EXPECT_FALSE(WorkflowCandidates::isCoveredByUnifiedCommand(rule, {google}));
    rule.keyword = "m";
    rule.action = QuickCommandRule::ActionKind::memo;
    EXPECT_TRUE(WorkflowCandidates::isCoveredByUnifiedCommand(rule, {note}));
    rule.keyword = " m";
    EXPECT_FALSE(WorkflowCandidates::isCoveredByUnifiedCommand(rule, {note}));
}

} // namespace
