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

// A table of queries over commands with kana, keywords, trigger phrases with marks and emoji,
// a disabled command and two tied ones; the rows are the ones the source gave before its commands
// were matched on prepared keys, field by field and in order.
TEST_F(WorkflowCandidatesTest, RowsOfATableOfQueriesStayAsTheyWere)
{
    QList<WorkflowDefinition> commands;
    commands << candidateCommand("user.translate", "Translate", {"translate", "tr"});
    WorkflowDefinition weather = candidateCommand("user.weather", "天気を調べる", {}, {"天気", "予報"});
    weather.removablePhrases = {"を調べて", "の天気"};
    commands << weather;
    WorkflowDefinition kana = candidateCommand("user.kana", "カタカナ検索", {"かな"}, {"ｶﾀｶﾅで探して"});
    kana.removablePhrases = {"で探して"};
    commands << kana;
    commands << candidateCommand("user.any", "何でも", {}, {}, true);
    WorkflowDefinition off = candidateCommand("user.off", "Translate too", {"translate"}, {"天気"});
    off.isEnabled = false;
    commands << off;
    commands << candidateCommand("user.report-a", "Report", {"weekly"});
    commands << candidateCommand("user.report-b", "Report", {"weekly"});
    // A voiced mark written apart, and an emoji with a skin tone: characters of several units.
    commands << candidateCommand("user.marks", "しるし", {},
                                 {QString::fromUtf8("か\u3099いいね👍🏽"), "天気予報を見て"});
    learned = {{"workflow:user.report-b", 3}};

    struct Row {
        QString id;
        double score;
        QString subtitle;
        QString input;
        QString searchable;
    };
    struct Case {
        QString query;
        QList<Row> rows;
    };
    const Case cases[] = {
        {"translate hello",
         {
             {"workflow:user.translate", 1320, "hello", "hello", "translate tr"},
             {"workflow:user.any", 150, "translate hello", "translate hello", ""},
         }},
        {"TR ｈｅｌｌｏ",
         {
             {"workflow:user.translate", 1320, "ｈｅｌｌｏ", "ｈｅｌｌｏ", "translate tr"},
             {"workflow:user.any", 150, "TR ｈｅｌｌｏ", "TR ｈｅｌｌｏ", ""},
         }},
        {"hello translate",
         {
             {"workflow:user.translate", 1320, "hello", "hello", "translate tr"},
             {"workflow:user.any", 150, "hello translate", "hello translate", ""},
         }},
        {"東京の天気",
         {
             {"workflow:user.weather", 1272, "東京", "東京", "天気 予報"},
             {"workflow:user.any", 150, "東京の天気", "東京の天気", ""},
         }},
        {"明日の天気予報",
         {
             {"workflow:user.weather", 1284, "明日予報", "明日予報", "天気 予報"},
             {"workflow:user.any", 150, "明日の天気予報", "明日の天気予報", ""},
         }},
        {"てんき",
         {
             {"workflow:user.any", 150, "てんき", "てんき", ""},
         }},
        {"テンキ",
         {
             {"workflow:user.any", 150, "テンキ", "テンキ", ""},
         }},
        {"かな",
         {
             {"workflow:user.kana", 1320, "カタカナ検索 の説明", "", "かな ｶﾀｶﾅで探して"},
             {"workflow:user.any", 150, "かな", "かな", ""},
         }},
        {"カナ 漢字",
         {
             {"workflow:user.kana", 1320, "漢字", "漢字", "かな ｶﾀｶﾅで探して"},
             {"workflow:user.any", 150, "カナ 漢字", "カナ 漢字", ""},
         }},
        {"ｶﾀｶﾅで探して 本",
         {
             {"workflow:user.kana", 1272, "ｶﾀｶﾅ 本", "ｶﾀｶﾅ 本", "かな ｶﾀｶﾅで探して"},
             {"workflow:user.any", 150, "ｶﾀｶﾅで探して 本", "ｶﾀｶﾅで探して 本", ""},
         }},
        {"rep",
         {
             {"workflow:user.any", 150, "rep", "rep", ""},
             {"workflow:user.report-a", 755.8, "Report の説明", "rep", "Report Report の説明 weekly"},
             {"workflow:user.report-b", 758.8, "Report の説明", "rep", "Report Report の説明 weekly"},
         }},
        {"weekly",
         {
             {"workflow:user.any", 150, "weekly", "weekly", ""},
             {"workflow:user.report-a", 1320, "Report の説明", "", "weekly"},
             {"workflow:user.report-b", 1323, "Report の説明", "", "weekly"},
         }},
        {"  ",
         {
             {"workflow:user.translate", 10, "Translate の説明", "  ",
              "Translate Translate の説明 translate tr"},
             {"workflow:user.weather", 10, "天気を調べる の説明", "  ",
              "天気を調べる 天気を調べる の説明 天気 予報"},
             {"workflow:user.kana", 10, "カタカナ検索 の説明", "  ",
              "カタカナ検索 カタカナ検索 の説明 かな ｶﾀｶﾅで探して"},
             {"workflow:user.any", 10, "何でも の説明", "  ", "何でも 何でも の説明 "},
             {"workflow:user.report-a", 10, "Report の説明", "  ", "Report Report の説明 weekly"},
             {"workflow:user.report-b", 13, "Report の説明", "  ", "Report Report の説明 weekly"},
             {"workflow:user.marks", 10, "しるし の説明", "  ",
              "しるし しるし の説明 がいいね👍🏽 天気予報を見て"},
         }},
        {"x",
         {
             {"workflow:user.any", 150, "x", "x", ""},
         }},
        {"天気予報お見て 大阪",
         {
             {"workflow:user.weather", 1284, "予報お見て 大阪", "予報お見て 大阪", "天気 予報"},
             {"workflow:user.any", 150, "天気予報お見て 大阪", "天気予報お見て 大阪", ""},
             {"workflow:user.marks", 1272, "天気予報お見て 大阪", "天気予報お見て 大阪",
              "がいいね👍🏽 天気予報を見て"},
         }},
        {"がいいね👍🏽 です",
         {
             {"workflow:user.any", 150, "がいいね👍🏽 です", "がいいね👍🏽 です", ""},
             {"workflow:user.marks", 1272, "がいいね👍🏽 です", "がいいね👍🏽 です",
              "がいいね👍🏽 天気予報を見て"},
         }},
        {"が",
         {
             {"workflow:user.kana", 754.4, "カタカナ検索 の説明", "が",
              "カタカナ検索 カタカナ検索 の説明 かな ｶﾀｶﾅで探して"},
             {"workflow:user.any", 150, "が", "が", ""},
             {"workflow:user.marks", 620, "しるし の説明", "が",
              "しるし しるし の説明 がいいね👍🏽 天気予報を見て"},
         }},
        {"report",
         {
             {"workflow:user.any", 150, "report", "report", ""},
             {"workflow:user.report-a", 1320, "Report の説明", "", "weekly"},
             {"workflow:user.report-b", 1323, "Report の説明", "", "weekly"},
         }},
        {"zzz",
         {
             {"workflow:user.any", 150, "zzz", "zzz", ""},
         }},
        {"何",
         {
             {"workflow:user.any", 150, "何", "何", ""},
         }},
        {"k",
         {
             {"workflow:user.any", 150, "k", "k", ""},
             {"workflow:user.report-a", 449, "Report の説明", "k", "Report Report の説明 weekly"},
             {"workflow:user.report-b", 452, "Report の説明", "k", "Report Report の説明 weekly"},
         }},
        {" rep ",
         {
             {"workflow:user.any", 150, "rep", "rep", ""},
             {"workflow:user.report-a", 755.8, "Report の説明", " rep ", "Report Report の説明 weekly"},
             {"workflow:user.report-b", 758.8, "Report の説明", " rep ", "Report Report の説明 weekly"},
         }},
    };
    const QList<WorkflowCandidates::PreparedWorkflow> prepared = WorkflowCandidates::prepare(commands);
    for (const Case& c : cases) {
        const auto rows = WorkflowCandidates::candidates(c.query, prepared, context);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.query.toStdString();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const std::string where = c.query.toStdString() + " / " + c.rows[i].id.toStdString();
            EXPECT_EQ(rows[i].id, c.rows[i].id) << where;
            EXPECT_EQ(rows[i].title, std::find_if(commands.cbegin(), commands.cend(),
                                                  [&](const auto& command) {
                                                      return "workflow:" + command.id == c.rows[i].id;
                                                  })
                                         ->name)
                << where;
            EXPECT_DOUBLE_EQ(rows[i].score, c.rows[i].score) << where;
            EXPECT_EQ(rows[i].subtitle, c.rows[i].subtitle) << where;
            EXPECT_EQ(rows[i].kind, CandidateKind::workflow) << where;
            const auto& action = actionAs<CandidateActions::RunWorkflow>(rows[i].action);
            EXPECT_EQ(action.input, c.rows[i].input) << where;
            EXPECT_EQ("workflow:" + action.workflow.id, c.rows[i].id) << where;
            EXPECT_EQ(rows[i].searchableText, c.rows[i].searchable) << where;
            EXPECT_FALSE(rows[i].iconURL.has_value()) << where;
            EXPECT_TRUE(rows[i].tags.isEmpty()) << where;
        }
    }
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
