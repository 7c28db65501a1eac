/*
 * Hands ready-made command rows to a LauncherModel and checks what is left behind: panel
 * dismissals, the status message, the working flag and the summary stored in the activity history.
 * The fixture joins stores kept under a temporary home to fake side effects and a fake workflow
 * environment, whose log shows which steps were carried out. A test adjusts the fakes first, then
 * builds the model, executes a row and reads the results. Runs that get as far as their steps are
 * awaited through isWorking(), while refused ones are checked straight after execute().
 */
#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeLauncherSideEffects.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FakeWorkflowEnvironment.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace {

class NoSearch : public LauncherSearching {
public:
    // Both lookups come back empty, so the query set in makeModel brings in no candidates from
    // here and the only rows run are those the tests pass to execute().
    QList<SearchCandidate> localCandidates(const QString&) override { return {}; }
    QList<SearchCandidate> taggedCandidates(const QString&) override { return {}; }
};

// A command row as the search makes it, carrying the command and its input.
SearchCandidate commandRow(const QList<WorkflowStep>& steps, const QString& input)
{
    WorkflowDefinition command;
    command.id = QStringLiteral("user.test-command");
    command.name = QStringLiteral("テストコマンド");
    command.keywords = {QStringLiteral("tc")};
    command.steps = steps;
    SearchCandidate row;
    row.id = QStringLiteral("workflow:") + command.id;
    row.title = command.name;
    row.kind = CandidateKind::workflow;
    // The command is never added to m_workflows, so the action itself has to carry the steps and
    // the input.
    row.action = CandidateActions::RunWorkflow{command, input};
    return row;
}

class LauncherModelWorkflowRunTest : public TemporaryHomeTest {
protected:
    // Passing false leaves workflowExecutorFactory unset, which is how a test gets a model that
    // cannot run commands. The lambdas capture the fixture, so the model must not outlive it; the
    // tests keep it in a local variable.
    std::unique_ptr<LauncherModel> makeModel(bool withExecutor = true)
    {
        LauncherServiceComposition composition;
        // The fake is shared with the model, so a test can set its answers and read its alerts
        // after the model is built.
        composition.sideEffects = m_sideEffects;
        LauncherModel::Services services{m_settings,  m_usage,  m_workflows,   m_clipboard,
                                         m_history,   m_drafts, nullptr,       std::make_shared<NoSearch>(),
                                         composition, nullptr,  systemClock(), {}};
        if (withExecutor) {
            services.workflowExecutorFactory = [this] {
                return std::make_unique<WorkflowExecutor>(m_environment.environment());
            };
        }
        auto model = std::make_unique<LauncherModel>(std::move(services));
        model->dismiss = [this] { ++m_dismissals; };
        model->setQuery(QStringLiteral("tc hello"));
        return model;
    }

    // An empty history gives nullopt, so tests assert has_value() before they dereference the
    // result.
    std::optional<WorkflowExecutionSummary> lastSummary() const
    {
        return m_history.items().isEmpty() ? std::nullopt : m_history.items().first().workflowSummary;
    }

    // Declaration order matters here: m_settings is built from m_defaults, and m_clipboard and
    // m_history are built from m_settings, so each must come after what it uses.
    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    UsageStore m_usage{m_home.dataFolder()};
    WorkflowStore m_workflows{m_home.dataFolder()};
    ClipboardStore m_clipboard{m_settings, m_home.dataFolder()};
    ActivityHistoryStore m_history{m_settings, m_home.dataFolder()};
    DraftStore m_drafts{m_home.dataFolder()};
    std::shared_ptr<FakeLauncherSideEffects> m_sideEffects = std::make_shared<FakeLauncherSideEffects>();
    FakeWorkflowEnvironment m_environment;
    int m_dismissals = 0;
};

TEST_F(LauncherModelWorkflowRunTest, ACommandRunsThroughTheExecutorAfterThePanelHides)
{
    auto model = makeModel();
    model->execute(
        commandRow({{WorkflowStep::Kind::openURL, QStringLiteral("https://example.com/?q={query}")}},
                   QStringLiteral("hello")));
    // Polls while the event loop runs, so the run can finish; the checks below would otherwise be
    // too early.
    QTRY_COMPARE(model->isWorking(), false);

    EXPECT_EQ(m_dismissals, 1);
    // The input replaces the placeholder before the step is carried out: q={query} with "hello" is
    // logged as q=hello.
    EXPECT_EQ(m_environment.log, QStringList{"open https://example.com/?q=hello"});
    EXPECT_EQ(model->statusMessage(), QStringLiteral("コマンドを実行しました"));
    ASSERT_TRUE(lastSummary().has_value());
    EXPECT_EQ(lastSummary()->outcome, WorkflowExecutionSummary::Outcome::succeeded);
    EXPECT_EQ(lastSummary()->completedSteps, 1);
    EXPECT_EQ(lastSummary()->detail, QStringLiteral("Quorlin側の全操作を完了しました"));
}

TEST_F(LauncherModelWorkflowRunTest, APreflightFailureKeepsThePanelAndIsRecorded)
{
    m_environment.trusted = false; // keys and pastes need the right to send keys
    auto model = makeModel();
    model->execute(
        commandRow({{WorkflowStep::Kind::pasteText, QStringLiteral("{query}")}}, QStringLiteral("hello")));

    // There is no waiting here: the refusal must already be visible when execute() returns.
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_FALSE(model->isWorking());
    EXPECT_EQ(model->statusMessage(),
              WorkflowRunFailure(WorkflowExecutionError::accessibilityRequired).errorDescription());
    ASSERT_TRUE(lastSummary().has_value());
    EXPECT_EQ(lastSummary()->outcome, WorkflowExecutionSummary::Outcome::failed);
    // The failure comes before the first step, so the summary names the check in place of a step
    // title.
    EXPECT_EQ(lastSummary()->failedStepTitle, QStringLiteral("実行前チェック"));
}

TEST_F(LauncherModelWorkflowRunTest, AReminderStepKeepsThePanelOpenAndAFailedStepIsNamed)
{
    auto model = makeModel();
    model->execute(commandRow({{WorkflowStep::Kind::createReminder, QStringLiteral("{query}")}},
                              QStringLiteral("hello")));
    QTRY_COMPARE(model->isWorking(), false);

    EXPECT_EQ(m_dismissals, 0);
    ASSERT_TRUE(lastSummary().has_value());
    EXPECT_EQ(lastSummary()->outcome, WorkflowExecutionSummary::Outcome::failed);
    // Step numbers start at 1 while completedSteps counts finished steps, so a failure in the only
    // step gives index 1 and count 0.
    EXPECT_EQ(lastSummary()->failedStepIndex, 1);
    EXPECT_EQ(lastSummary()->completedSteps, 0);
    // A missing status message becomes an empty string, which fails the prefix check instead of
    // dereferencing nothing.
    EXPECT_TRUE(model->statusMessage().value_or(QString()).startsWith(QStringLiteral("1番目「")));
}

TEST_F(LauncherModelWorkflowRunTest,
       SecretLookingInputIsPastedOnlyAfterConfirmationAndWithoutAnExecutorNothingRuns)
{
    // Stands for the user declining the prompt: one alert appears, nothing is logged and the panel
    // stays.
    m_sideEffects->confirmAnswer = false;
    auto model = makeModel();
    model->execute(commandRow({{WorkflowStep::Kind::pasteText, QStringLiteral("{query}")}},
                              QStringLiteral("password=hunter2")));
    EXPECT_EQ(m_sideEffects->alerts.size(), 1);
    EXPECT_TRUE(m_environment.log.isEmpty());
    EXPECT_EQ(m_dismissals, 0);

    // This second model shares the fixture's environment, so the final log check covers both
    // attempts.
    auto without = makeModel(false);
    without->execute(commandRow({{WorkflowStep::Kind::openURL, QStringLiteral("https://example.com")}}, {}));
    EXPECT_EQ(without->statusMessage(), LauncherModel::unavailableActionMessage(AppLanguage::japanese));
    EXPECT_TRUE(m_environment.log.isEmpty());
}

} // namespace
