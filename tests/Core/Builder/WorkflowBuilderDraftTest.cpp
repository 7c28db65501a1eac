#include "Core/Builder/WorkflowBuilderDraft.h"
#include "Core/Builder/WaitSeconds.h"
#include "Core/JsonRead.h"
#include "Core/Workflow/WorkflowTimingAdvisor.h"
#include "Core/Workflow/WorkflowValidator.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using Kind = WorkflowStep::Kind;

WorkflowDefinition stored(int stepCount)
{
    WorkflowDefinition workflow;
    workflow.id = "user.1";
    workflow.name = "Name";
    for (int i = 0; i < stepCount; ++i) {
        workflow.steps.append({Kind::copyText, QString::number(i + 1)});
    }
    return workflow;
}

QStringList values(const WorkflowBuilderDraft& draft)
{
    QStringList result;
    for (const WorkflowBuilderStepDraft& step : draft.steps) {
        result.append(step.kind == Kind::wait ? "wait " + step.value : step.value);
    }
    return result;
}

TEST(WorkflowBuilderDraftTest, TheDraftOfADisabledCommandStandsForAnEnabledOne)
{
    WorkflowDefinition workflow = stored(1);
    workflow.isEnabled = false;
    WorkflowBuilderDraft draft(workflow);
    EXPECT_TRUE(draft.isEnabled);
    EXPECT_TRUE(draft.definition().isEnabled);
    // Opening it is therefore a change that the builder saves.
    EXPECT_NE(draft.definition(), workflow);

    // Whatever a draft read back from the session holds, its record is enabled.
    draft.isEnabled = false;
    EXPECT_TRUE(draft.definition().isEnabled);
}

TEST(WorkflowBuilderDraftTest, DefinitionTrimsTextsAndDropsMarkers)
{
    WorkflowDefinition workflow = stored(1);
    workflow.schemaVersion = 2;
    workflow.importedFromFile = true;
    workflow.importRunConfirmed = true;
    workflow.importApprovedDigest = "abc";
    WorkflowBuilderDraft draft(workflow);
    draft.name = "  Name\n";
    draft.keywords = {"", " a ", "a", "\t"};
    draft.steps[0].value = " keep spaces ";

    const WorkflowDefinition definition = draft.definition();
    EXPECT_EQ(definition.name, "Name");
    EXPECT_EQ(definition.keywords, QStringList({"a", "a"}));
    EXPECT_EQ(definition.steps[0].value, " keep spaces ");
    EXPECT_EQ(definition.schemaVersion, 3);
    EXPECT_FALSE(definition.importedFromFile);
    EXPECT_FALSE(definition.importRunConfirmed);
    EXPECT_EQ(definition.importApprovedDigest, std::nullopt);
}

TEST(WorkflowBuilderDraftTest, InsertClampsAndUsesTheKindsDefault)
{
    WorkflowBuilderDraft draft(stored(3));
    draft.insert(Kind::wait, -3);
    draft.insert(Kind::runApprovedScript, 99);
    draft.insert(Kind::keyboardShortcut, 1);
    EXPECT_EQ(values(draft), QStringList({"wait 0.5", "command+n", "1", "2", "3", ""}));

    // Insertion itself is not limited; the builder's menu is (see the canvas).
    WorkflowBuilderDraft full(stored(20));
    full.insert(Kind::copyText, 0);
    EXPECT_EQ(full.steps.size(), 21);
}

TEST(WorkflowBuilderDraftTest, DuplicateStopsAtTheStepLimit)
{
    WorkflowBuilderDraft full(stored(20));
    EXPECT_EQ(full.duplicate(full.steps[0].id), std::nullopt);
    EXPECT_EQ(full.steps.size(), 20);

    WorkflowBuilderDraft empty(stored(0));
    EXPECT_EQ(empty.duplicate(QUuid::createUuid()), std::nullopt);

    WorkflowBuilderDraft draft(stored(19));
    EXPECT_EQ(draft.duplicate(QUuid::createUuid()), std::nullopt);
    const auto copy = draft.duplicate(draft.steps[1].id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(draft.steps.size(), 20);
    EXPECT_EQ(draft.steps[2].id, *copy);
    EXPECT_EQ(draft.steps[2].value, "2");
    EXPECT_NE(draft.steps[2].id, draft.steps[1].id);
}

TEST(WorkflowBuilderDraftTest, SuggestionsInsertAKeyStepWithAnOptionalWait)
{
    WorkflowBuilderDraft draft(stored(3));
    const auto key = draft.insertSuggestion("command+k", 0.8, draft.steps[1].id, true);
    ASSERT_TRUE(key);
    EXPECT_EQ(values(draft), QStringList({"1", "2", "wait 0.8", "command+k", "3"}));
    EXPECT_EQ(draft.steps[3].id, *key);

    WorkflowBuilderDraft plain(stored(1));
    plain.insertSuggestion("command+k", 0.8, plain.steps[0].id, false);
    plain.insertSuggestion("command+j", 0, plain.steps[0].id, true);
    EXPECT_EQ(values(plain), QStringList({"1", "command+j", "command+k"}));
    EXPECT_EQ(plain.insertSuggestion("command+k", 1, QUuid::createUuid(), true), std::nullopt);
}

TEST(WorkflowBuilderDraftTest, RecommendedWaitsGoInFrontOfTheWarnedSteps)
{
    WorkflowBuilderDraft draft(stored(4));
    const QList<WorkflowTimingWarning> warnings{{2, 0.8, 0.4, "a"}, {4, 1.2, 0.0, "b"}, {3, 0.8, 0.8, "c"}};
    EXPECT_EQ(draft.insertRecommendedWaits(warnings), 2);
    EXPECT_EQ(values(draft), QStringList({"1", "wait 0.4", "2", "3", "wait 1.2", "4"}));

    // A shortfall between tenths is written to the nearest tenth.
    WorkflowBuilderDraft uneven(stored(2));
    uneven.insertRecommendedWaits({{2, 0.8, 0.39, "a"}});
    EXPECT_EQ(values(uneven), QStringList({"1", "wait 0.4", "2"}));

    WorkflowBuilderDraft nearlyFull(stored(19));
    EXPECT_EQ(nearlyFull.insertRecommendedWaits({{5, 1, 0, "a"}, {9, 1, 0, "b"}}), 1);
    EXPECT_EQ(nearlyFull.steps[8].kind, Kind::wait);
}

// Inserted waits are decimal numbers of the user's locale with at most one fraction digit, the
// tenth nearest to the number's shortest decimal form (a half to the even tenth).
TEST(WorkflowBuilderDraftTest, WaitValuesAreWrittenInTheUsersLocale)
{
    const struct {
        double seconds;
        const char* japanese;
        const char* english;
        const char* german;
    } cases[] = {
        {0.5, "0.5", "0.5", "0,5"},  {1.0, "1", "1", "1"},        {0.30000000000000004, "0.3", "0.3", "0,3"},
        {0.41, "0.4", "0.4", "0,4"}, {0.04, "0", "0", "0"},       {0.06, "0.1", "0.1", "0,1"},
        {1.5, "1.5", "1.5", "1,5"},  {2.25, "2.2", "2.2", "2,2"}, {0.35, "0.4", "0.4", "0,4"},
        {3, "3", "3", "3"},          {0, "0", "0", "0"}};
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const auto& c : cases) {
        EXPECT_EQ(WorkflowBuilderDraft::waitValue(c.seconds, japanese), c.japanese) << c.seconds;
        EXPECT_EQ(WorkflowBuilderDraft::waitValue(c.seconds, english), c.english) << c.seconds;
        EXPECT_EQ(WorkflowBuilderDraft::waitValue(c.seconds, german), c.german) << c.seconds;
    }

    // The edits write them in the locale of the moment.
    const QLocale before;
    QLocale::setDefault(german);
    WorkflowBuilderDraft draft(stored(2));
    draft.insertSuggestion("command+k", 0.8, draft.steps[0].id, true);
    draft.insertRecommendedWaits({{4, 1.2, 0.79, "a"}});
    QLocale::setDefault(before);
    EXPECT_EQ(values(draft), QStringList({"1", "wait 0,8", "command+k", "wait 0,4", "2"}));
}

// What the builder writes under a comma locale is a wait to every reader of the command: the
// check before it is stored, the run's plan, the timing advice and the slider.
TEST(WorkflowBuilderDraftTest, AWaitWrittenInTheUsersLocaleReadsAsThatWait)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* value;
        std::optional<double> seconds;
    } cases[] = {{"0,8", 0.8},
                 {"0.8", 0.8},
                 {"1", 1.0},
                 {"0,8,1", std::nullopt},
                 {"0.8,1", std::nullopt},
                 {" 0,8", std::nullopt},
                 {"nan", std::nullopt},
                 {"11,5", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(WorkflowValidator::waitSeconds(c.value), c.seconds) << c.value;
        if (c.seconds) {
            EXPECT_EQ(WaitSeconds::parse(c.value), c.seconds) << c.value;
        }
    }
    WorkflowDefinition workflow = stored(2);
    workflow.steps[0] = {Kind::openURL, "https://example.org"};
    workflow.steps[1] = {Kind::keyboardShortcut, "command+k"};
    WorkflowBuilderDraft draft(workflow);
    draft.insertRecommendedWaits(WorkflowTimingAdvisor::warnings(workflow));
    const WorkflowDefinition waited = draft.definition();
    const auto warningsLeft = WorkflowTimingAdvisor::warnings(waited);
    const auto error = WorkflowValidator::validate(waited, [](const QString&) { return true; });
    QLocale::setDefault(before);
    ASSERT_EQ(waited.steps.size(), 3);
    EXPECT_TRUE(waited.steps[1].value.contains(QLatin1Char(','))) << waited.steps[1].value.toStdString();
    EXPECT_TRUE(warningsLeft.isEmpty());
    EXPECT_FALSE(error.has_value());
}

TEST(WorkflowBuilderDraftTest, SetFirstOpenReplacesOnlyAnOpeningFirstStep)
{
    WorkflowDefinition workflow = stored(2);
    workflow.steps[0] = {Kind::openApplication, "/a.desktop"};
    WorkflowBuilderDraft draft(workflow);
    const QUuid first = draft.steps[0].id;
    draft.setFirstOpen(Kind::openURL, "https://example.org");
    EXPECT_EQ(draft.steps.size(), 2);
    EXPECT_EQ(draft.steps[0].id, first);
    EXPECT_EQ(draft.steps[0].kind, Kind::openURL);

    WorkflowBuilderDraft keys(stored(1));
    keys.steps[0].kind = Kind::keyboardShortcut;
    keys.setFirstOpen(Kind::openApplication, "/b.desktop");
    EXPECT_EQ(values(keys), QStringList({"/b.desktop", "1"}));
}

TEST(WorkflowBuilderDraftTest, ChangeKindMoveAndRemove)
{
    WorkflowBuilderDraft draft(stored(3));
    const QUuid a = draft.steps[0].id, b = draft.steps[1].id, c = draft.steps[2].id;
    draft.changeKind(a, Kind::copyText);
    EXPECT_EQ(draft.steps[0].value, "1");
    draft.changeKind(a, Kind::wait);
    EXPECT_EQ(draft.steps[0].value, "0.5");

    draft.move(a, 7);
    EXPECT_EQ(draft.steps.last().id, a);
    draft.moveBy(a, -10);
    EXPECT_EQ(draft.steps.first().id, a);

    EXPECT_EQ(draft.removeAndSelectPrevious(c), b);
    EXPECT_EQ(draft.removeAndSelectPrevious(a), std::nullopt);
    EXPECT_EQ(draft.steps.size(), 1);
    EXPECT_EQ(draft.removeAndSelectPrevious(QUuid::createUuid()), std::nullopt);
}

TEST(WorkflowBuilderDraftTest, JsonRoundTripAndTolerantReading)
{
    WorkflowBuilderDraft draft(stored(2));
    draft.isEnabled = false;
    const QJsonObject json = draft.toJson();
    EXPECT_FALSE(json.contains("globalShortcut"));
    EXPECT_EQ(WorkflowBuilderDraft::fromJson(json), draft);

    QJsonObject sparse = json;
    for (const char* key : {"triggerPhrases", "removablePhrases", "acceptsAnyInput", "isEnabled"}) {
        sparse.remove(key);
    }
    const WorkflowBuilderDraft read = WorkflowBuilderDraft::fromJson(sparse);
    EXPECT_TRUE(read.triggerPhrases.isEmpty());
    EXPECT_FALSE(read.acceptsAnyInput);
    EXPECT_TRUE(read.isEnabled);

    QJsonObject unknownKind = json;
    QJsonArray steps = json["steps"].toArray();
    QJsonObject step = steps[0].toObject();
    step["kind"] = "teleport";
    steps[0] = step;
    unknownKind["steps"] = steps;
    EXPECT_THROW(WorkflowBuilderDraft::fromJson(unknownKind), JsonReadError);
    QJsonObject noKeywords = json;
    noKeywords.remove("keywords");
    EXPECT_THROW(WorkflowBuilderDraft::fromJson(noKeywords), JsonReadError);
}

TEST(WorkflowBuilderDraftTest, RequiresInputTextLooksAtStepValuesOnly)
{
    WorkflowBuilderDraft draft(stored(1));
    draft.triggerPhrases = {"{query}"};
    EXPECT_FALSE(draft.requiresInputText());
    draft.steps[0].value = "https://example.org/?q={query}";
    EXPECT_TRUE(draft.requiresInputText());
}

} // namespace
