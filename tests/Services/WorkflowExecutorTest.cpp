/*
 * Drives workflow runs step by step against a fake desktop and checks what they did and how they
 * ended. Effects are recorded as strings in the fake's log, so one list comparison covers both
 * which steps ran and their order. Time never passes by itself: a wait is recorded in milliseconds
 * and the run stays suspended until the test fires it. Results arrive through the callback given
 * to execute(), sometimes before that call returns and sometimes only after a wait, a fetch or a
 * step completion has been released. Cases that need a differently prepared environment build
 * their own executor instead of using the fixture's.
 */
#include "Services/WorkflowExecutor.h"
#include "Support/FakeWorkflowEnvironment.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Kind = WorkflowStep::Kind;
namespace Op = WorkflowExecutionOperation;

// Ends in .desktop, so it passes the application predicate, and it is also listed as existing. A
// path such as missing.desktop passes the predicate alone, which lets a run start and then fail at
// that step.
const QString app = "/usr/share/applications/editor.desktop";
// The query is percent-encoded when it replaces the placeholder: "a b" gives ?q=a%20b, while the
// same query pasted as text stays "a b".
const QString page = "https://example.com/?q={query}";

// The imported flag alone decides whether a command with these steps runs through to its key
// presses or stops before the first of them.
WorkflowDefinition commandOf(QList<WorkflowStep> steps, bool imported = false)
{
    WorkflowDefinition definition;
    definition.id = "user.test";
    definition.name = "T";
    definition.steps = std::move(steps);
    definition.importedFromFile = imported;
    return definition;
}

// Holds one executor and everything it reports to. A test can start several runs in a row, but
// logs, waits and results accumulate, so it must clear whatever it wants to compare afresh or
// index past the earlier entries.
class WorkflowExecutorTest : public ::testing::Test {
protected:
    WorkflowExecutorTest() : m_executor(m_system.environment())
    {
        // The sleeper and the fixture share one state object: the executor adds requests to it
        // through the sleeper, and the test reads and fires them from outside.
        m_executor.setSleeper(std::make_unique<FakeWorkflowSleeper>(m_waits));
        m_executor.setApplicationPredicate([](const QString& path) { return path.endsWith(".desktop"); });
        // The handler only records the step and keeps its completion. The step therefore stays in
        // progress until the test calls m_builtInDone, which makes it possible to look at the run,
        // or cancel it, in the middle of a step.
        m_executor.setBuiltInHandler(
            [this](Kind kind, const QString& text, WorkflowExecutor::StepCompletion done) {
                m_system.log.append("built-in " + toRaw(kind) + " " + text);
                m_builtInDone = std::move(done);
            });
        m_system.existingApplications.insert(app);
    }

    // Starts a run and keeps its result when it arrives.
    void start(const WorkflowDefinition& definition, const QString& query = "q")
    {
        // Results are stored in the order they arrive, not the order of the starts. A run refused
        // at once comes before an earlier run that is still waiting.
        m_executor.execute(definition, query, [this](WorkflowRunResult result) { m_results.append(result); });
    }
    bool fireWait() { return FakeWorkflowSleeper::fire(*m_waits); }
    // Null both when no result has arrived at that index and when the run succeeded, so asserting
    // on it checks for both. The pointer leads into m_results and is invalid once that list is
    // cleared or grows.
    const WorkflowRunFailure* failure(qsizetype i = 0) const
    {
        return i < m_results.size() ? std::get_if<WorkflowRunFailure>(&m_results[i]) : nullptr;
    }
    // Empty for a missing result as well as for a failed run, so comparing with an outcome fails
    // cleanly in either case.
    std::optional<WorkflowRunOutcome> outcome(qsizetype i = 0) const
    {
        if (i < m_results.size()) {
            if (const auto* value = std::get_if<WorkflowRunOutcome>(&m_results[i])) {
                return *value;
            }
        }
        return std::nullopt;
    }

    // Must stay above m_executor: members are initialised in declaration order, and the executor
    // is built from this object's environment.
    FakeWorkflowEnvironment m_system;
    std::shared_ptr<FakeWorkflowSleeper::State> m_waits = std::make_shared<FakeWorkflowSleeper::State>();
    WorkflowExecutor m_executor;
    WorkflowExecutor::StepCompletion m_builtInDone;
    QList<WorkflowRunResult> m_results;
};

// The right to send keys is checked before any step, so even the leading openURL, which needs no
// keys, does not run. Only the first paste is rescued to the clipboard, with its query filled in
// ("first {query}" becomes "first q"); the second is dropped.
TEST_F(WorkflowExecutorTest, WithoutTrustNothingRunsAndTheFirstPasteIsCopied)
{
    m_system.trusted = false;
    start(commandOf({{Kind::openURL, page},
                     {Kind::pasteText, "first {query}"},
                     {Kind::pasteText, "second"},
                     {Kind::keyboardShortcut, "return"}}));
    ASSERT_TRUE(failure());
    EXPECT_EQ(*failure()->executionError(), WorkflowExecutionError::accessibilityRequired);
    EXPECT_EQ(m_system.log, QStringList({"paste-copy first q"}));
    EXPECT_TRUE(m_system.clipboardConcealed);
    EXPECT_FALSE(m_executor.isRunning());
    // The refusal also comes before the pause that precedes key commands, so no wait was ever
    // requested.
    EXPECT_TRUE(m_waits->requested.isEmpty());
}

// A command containing key steps asks for a 180 ms pause before its first step, whatever that step
// is. Here the first fire releases the pause and the address opens, then the 1.2 second step asks
// for 1200 ms, and the second fire lets the paste through.
TEST_F(WorkflowExecutorTest, KeyCommandsPauseFirstOthersStartAtOnce)
{
    start(commandOf({{Kind::openURL, page}, {Kind::wait, "1.2"}, {Kind::pasteText, "{query}"}}), "a b");
    EXPECT_EQ(m_waits->requested, QList<qint64>({180}));
    EXPECT_TRUE(m_system.log.isEmpty());
    EXPECT_TRUE(m_executor.isRunning());
    ASSERT_TRUE(fireWait());
    EXPECT_EQ(m_system.log, QStringList({"open https://example.com/?q=a%20b"}));
    EXPECT_EQ(m_waits->requested, QList<qint64>({180, 1200}));
    ASSERT_TRUE(fireWait());
    // The paste is the clipboard write then Command-V carrying only the command modifier.
    EXPECT_EQ(m_system.log,
              QStringList({"open https://example.com/?q=a%20b", "paste-copy a b", "post command+v"}));
    EXPECT_EQ(m_system.posted.last().modifiers,
              QList<WorkflowShortcut::Modifier>({WorkflowShortcut::Modifier::command}));
    EXPECT_EQ(m_system.posted.last().keyCode, 9);
    EXPECT_EQ(outcome(), WorkflowRunOutcome{});
    EXPECT_FALSE(m_executor.isRunning());

    // All three lists still hold the first run's entries; without clearing, the check for no waits
    // would see 180 and 1200.
    m_results.clear();
    m_system.log.clear();
    m_waits->requested.clear();
    // With no key step and no wait, the whole run finishes inside execute(), so its outcome is
    // there without firing anything.
    start(commandOf({{Kind::copyText, "c"}, {Kind::openURL, "https://example.com/"}}));
    EXPECT_TRUE(m_waits->requested.isEmpty());
    EXPECT_EQ(m_system.log, QStringList({"copy c", "open https://example.com/"}));
    EXPECT_EQ(outcome(), WorkflowRunOutcome{});
}

// A program fetches pasted text only after the paste keys reached it: the next key waits for that.
TEST_F(WorkflowExecutorTest, AKeyAfterAPasteWaitsUntilThePastedTextIsFetched)
{
    // Makes the fake hold back the end of a paste: it hands out fetchPaste, and the paste step is
    // not over until that is called.
    m_system.pastesWaitForFetch = true;
    start(commandOf({{Kind::pasteText, "{query}"}, {Kind::keyboardShortcut, "return"}}), "text");
    ASSERT_TRUE(fireWait());
    EXPECT_EQ(m_system.log, QStringList({"paste-copy text", "post command+v"}));
    EXPECT_TRUE(m_executor.isRunning());
    ASSERT_TRUE(m_system.fetchPaste);
    // The member is emptied before the callback runs. Otherwise the later check for a pending
    // fetch could pass on this used one instead of the second run's.
    std::exchange(m_system.fetchPaste, nullptr)();
    EXPECT_EQ(m_system.log, QStringList({"paste-copy text", "post command+v", "post return"}));
    EXPECT_EQ(outcome(), WorkflowRunOutcome{});

    // Cancelled meanwhile, the run ends once the fetch is over, with nothing more pressed.
    m_results.clear();
    m_system.log.clear();
    start(commandOf({{Kind::pasteText, "x"}, {Kind::keyboardShortcut, "return"}}));
    ASSERT_TRUE(fireWait());
    m_executor.cancel();
    ASSERT_TRUE(m_system.fetchPaste);
    std::exchange(m_system.fetchPaste, nullptr)();
    EXPECT_EQ(m_system.log, QStringList({"paste-copy x", "post command+v"}));
    ASSERT_TRUE(failure());
    EXPECT_FALSE(m_executor.isRunning());
}

TEST_F(WorkflowExecutorTest, ImportedCommandsStopBeforeTheirFirstInput)
{
    m_system.trusted = false; // a cut run never needs the right to send keys
    start(commandOf({{Kind::openURL, page},
                     {Kind::wait, "1"},
                     {Kind::pasteText, "text"},
                     {Kind::keyboardShortcut, "return"}},
                    true));
    // Only the command's own one-second wait is requested. The 180 ms pause is absent because the
    // cut run presses no keys.
    EXPECT_EQ(m_waits->requested, QList<qint64>({1000}));
    ASSERT_TRUE(fireWait());
    // The paste step is reduced to its clipboard half: the text is copied, but neither the paste
    // keys nor the return after it are posted.
    EXPECT_EQ(m_system.log, QStringList({"open https://example.com/?q=q", "paste-copy text"}));
    EXPECT_TRUE(m_system.posted.isEmpty());
    // The 3 is the position of the paste step counted from one, after the address and the wait.
    // Stopping there counts as an outcome, not a failure.
    EXPECT_EQ(outcome(), (WorkflowRunOutcome{WorkflowExecutionPlanner::SharedStop{3, true}}));
}

// Each case expects the full message: the one-based position and title of the failing step,
// followed by the reason. The third-step case shows that steps which succeeded before it still
// count towards the position.
TEST_F(WorkflowExecutorTest, FailuresNameTheStep)
{
    const struct {
        const char* label;
        QList<WorkflowStep> steps;
        // May be left empty, which means the fake is used with its defaults; the loop tests for
        // this before calling it.
        std::function<void(FakeWorkflowEnvironment&)> arrange;
        QString description;
    } cases[] = {
        {"missing application",
         {{Kind::openApplication, "/usr/share/applications/missing.desktop"}},
         {},
         "1番目「アプリを開く」で停止しました。" +
             WorkflowStepError(WorkflowStepError::Code::fileNoSuchFile).errorDescription()},
        {"application that does not open",
         {{Kind::openApplication, app}},
         [](FakeWorkflowEnvironment& s) { s.openSucceeds = false; },
         "1番目「アプリを開く」で停止しました。" +
             WorkflowStepError(WorkflowStepError::Code::fileReadUnknown).errorDescription()},
        {"third step",
         {{Kind::copyText, "a"},
          {Kind::openURL, "https://example.com/"},
          {Kind::openApplication, "/usr/share/applications/missing.desktop"}},
         {},
         "3番目「アプリを開く」で停止しました。" +
             WorkflowStepError(WorkflowStepError::Code::fileNoSuchFile).errorDescription()},
        {"clipboard refused",
         {{Kind::copyText, "a"}},
         [](FakeWorkflowEnvironment& s) { s.copySucceeds = false; },
         "1番目「クリップボードへコピー」で停止しました。" +
             WorkflowStepError(WorkflowStepError::Code::fileWriteUnknown).errorDescription()},
        {"key not sent",
         {{Kind::openURL, "https://example.com/"}, {Kind::keyboardShortcut, "command+return"}},
         [](FakeWorkflowEnvironment& s) { s.postFailure = WorkflowStepError::Code::featureUnsupported; },
         "2番目「⌘↩を押す」で停止しました。" +
             WorkflowStepError(WorkflowStepError::Code::featureUnsupported).errorDescription()},
    };
    for (const auto& c : cases) {
        // Built anew for every case, so a refusal arranged for one cannot carry over into the
        // next.
        FakeWorkflowEnvironment system;
        system.existingApplications.insert(app);
        if (c.arrange) {
            c.arrange(system);
        }
        WorkflowExecutor executor(system.environment());
        auto waits = std::make_shared<FakeWorkflowSleeper::State>();
        executor.setSleeper(std::make_unique<FakeWorkflowSleeper>(waits));
        executor.setApplicationPredicate([](const QString& path) { return path.endsWith(".desktop"); });
        std::optional<WorkflowRunResult> result;
        executor.execute(commandOf(c.steps), "", [&](WorkflowRunResult r) { result = r; });
        // Only the case with a shortcut is suspended here, on the pause before key commands. The
        // others have already finished and have nothing to fire, so the return value is ignored.
        FakeWorkflowSleeper::fire(*waits);
        ASSERT_TRUE(result) << c.label;
        const auto* failed = std::get_if<WorkflowRunFailure>(&*result);
        ASSERT_TRUE(failed) << c.label;
        EXPECT_EQ(failed->errorDescription(), c.description) << c.label;
        EXPECT_FALSE(executor.isRunning());
    }
}

// Opening an address waits for the handler's verdict: a refusal stops the run at that step and
// nothing after it runs; an address that opens lets the run go on.
TEST_F(WorkflowExecutorTest, AnAddressNoProgramOpensStopsTheRunAtItsStep)
{
    for (const bool opens : {false, true}) {
        FakeWorkflowEnvironment system;
        WorkflowInputEnvironment environment = system.environment();
        // Holds the completion of the open request. Being set also marks that the address was
        // already requested once, which is how a repeated request is recognised.
        std::function<void(bool)> verdict;
        // The callback has to be in the environment before the executor is constructed from it, so
        // it reaches the executor through this pointer, filled in afterwards.
        WorkflowExecutor* running = nullptr;
        environment.openAndReport = [&system, &verdict, &running](const QUrl& url,
                                                                  std::function<void(bool)> finished) {
            system.log.append("open " + url.toString(QUrl::FullyEncoded));
            if (verdict) {
                // A run that did not wait comes straight back to the same step, for ever: it is
                // stopped here so that the test fails rather than hangs.
                ADD_FAILURE() << "the address was opened again before its verdict";
                running->cancel();
                return;
            }
            verdict = std::move(finished);
        };
        WorkflowExecutor executor(environment);
        running = &executor;
        std::optional<WorkflowRunResult> result;
        executor.execute(commandOf({{Kind::openURL, "https://chatgpt.com/"}, {Kind::copyText, "{query}"}}),
                         "hello", [&result](WorkflowRunResult r) { result = std::move(r); });
        ASSERT_TRUE(verdict);
        EXPECT_FALSE(result) << "the run waits for the verdict";
        EXPECT_EQ(system.log, QStringList({"open https://chatgpt.com/"}));
        // The rest of the run happens inside this call: true goes on to the copy step, false ends
        // the run with the missing-file reason at step 1 and no copy in the log.
        verdict(opens);
        ASSERT_TRUE(result);
        EXPECT_FALSE(executor.isRunning());
        if (opens) {
            EXPECT_TRUE(std::holds_alternative<WorkflowRunOutcome>(*result));
            EXPECT_EQ(system.log, QStringList({"open https://chatgpt.com/", "copy hello"}));
        } else {
            const auto* failed = std::get_if<WorkflowRunFailure>(&*result);
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->errorDescription(),
                      "1番目「Webページを開く」で停止しました。" +
                          WorkflowStepError(WorkflowStepError::Code::fileNoSuchFile).errorDescription());
            EXPECT_EQ(system.log, QStringList({"open https://chatgpt.com/"}));
        }
    }
}

// A file address is rejected while the command is being planned, before any step starts. The
// result therefore carries the validation error itself, without a step position around it.
TEST_F(WorkflowExecutorTest, PlanningErrorsComeBackUnwrapped)
{
    start(commandOf({{Kind::openURL, "file:///etc/passwd"}}));
    ASSERT_TRUE(failure());
    EXPECT_EQ(*failure()->validationError(), WorkflowValidationError::unsafeURL);
    EXPECT_FALSE(m_executor.isRunning());
}

// The refusal must not disturb the run in progress. Results arrive as follows: index 0 is the
// refused second start, index 1 the first run once its wait is fired, and index 2 a third start,
// accepted because the executor is free again.
TEST_F(WorkflowExecutorTest, ASecondRunDuringAWaitIsRefused)
{
    start(commandOf({{Kind::copyText, "one"}, {Kind::wait, "5"}, {Kind::copyText, "two"}}));
    ASSERT_TRUE(m_results.isEmpty());
    start(commandOf({{Kind::copyText, "other"}}));
    ASSERT_EQ(m_results.size(), 1);
    EXPECT_EQ(*failure(0)->executionError(), WorkflowExecutionError::alreadyRunning);
    EXPECT_EQ(failure(0)->errorDescription(),
              "別のコマンドを実行中です。完了してからもう一度実行してください。");
    EXPECT_TRUE(m_executor.isRunning());
    ASSERT_TRUE(fireWait());
    EXPECT_EQ(m_system.log, QStringList({"copy one", "copy two"}));
    EXPECT_EQ(outcome(1), WorkflowRunOutcome{});
    start(commandOf({{Kind::copyText, "again"}}));
    EXPECT_EQ(outcome(2), WorkflowRunOutcome{});
}

// Unlike a step in progress, a wait can be dropped. The failure arrives within cancel(), the
// sleeper's request is withdrawn, and firing afterwards finds nothing, so the copy step is never
// reached.
TEST_F(WorkflowExecutorTest, CancellingDuringAWaitEndsAtOnce)
{
    start(commandOf({{Kind::wait, "5"}, {Kind::copyText, "never"}}));
    EXPECT_EQ(m_waits->requested, QList<qint64>({5000}));
    m_executor.cancel();
    ASSERT_TRUE(failure());
    EXPECT_TRUE(failure()->isCancelled());
    EXPECT_FALSE(m_executor.isRunning());
    EXPECT_EQ(m_waits->cancelled, 1);
    EXPECT_FALSE(fireWait());
    EXPECT_TRUE(m_system.log.isEmpty());
}

TEST_F(WorkflowExecutorTest, BuiltInStepsAreAwaitedAndCancellationWaitsForThem)
{
    start(commandOf({{Kind::saveAppleNote, "memo {query}"}, {Kind::copyText, "after"}}), "x");
    EXPECT_EQ(m_system.log, QStringList({"built-in saveAppleNote memo x"}));
    EXPECT_TRUE(m_results.isEmpty());
    // An empty completion means success, and the next step runs within this call.
    m_builtInDone(std::nullopt);
    EXPECT_EQ(m_system.log.last(), "copy after");
    EXPECT_EQ(outcome(), WorkflowRunOutcome{});

    m_results.clear();
    start(commandOf({{Kind::createReminder, "r"}, {Kind::copyText, "never"}}));
    m_executor.cancel();
    EXPECT_TRUE(m_results.isEmpty()); // the step in progress is not cut off half-way
    // The step itself reports success, yet the run still ends as cancelled: the request made
    // meanwhile takes effect between steps, before the copy.
    m_builtInDone(std::nullopt);
    ASSERT_TRUE(failure());
    EXPECT_TRUE(failure()->isCancelled());
    EXPECT_NE(m_system.log.last(), "copy never");
}

// No built-in handler is set on this executor. The run must end with an ordinary step failure at
// once rather than wait for a completion nobody will send. The title appears twice in the message,
// once as the step's name and once within the reason.
TEST(WorkflowExecutor, BuiltInStepsWithoutTheirServiceFailClearly)
{
    FakeWorkflowEnvironment system;
    WorkflowExecutor executor(system.environment());
    executor.setApplicationPredicate([](const QString&) { return false; });
    std::optional<WorkflowRunResult> result;
    executor.execute(commandOf({{Kind::createCalendarEvent, "明日 10時 会議"}}), "",
                     [&](WorkflowRunResult r) { result = r; });
    ASSERT_TRUE(result);
    const auto* failed = std::get_if<WorkflowRunFailure>(&*result);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->errorDescription(),
              "1番目「予定を作成」で停止しました。「予定を作成」を実行できませんでした。");
}

TEST_F(WorkflowExecutorTest, ScriptFailuresAreStepFailures)
{
    // Unlike the fixture's built-in handler, this one completes before returning, so the executor
    // has to cope with a step that ends during its own start. The query is passed as a separate
    // argument and not placed into the path.
    m_executor.setScriptRunner(
        [this](const QString& path, const QString& query, WorkflowExecutor::StepCompletion done) {
            m_system.log.append("script " + path + " " + query);
            done(WorkflowStepError::Code::executableLoad);
        });
    start(commandOf({{Kind::copyText, "a"}, {Kind::runApprovedScript, "tools/run"}}), "in");
    ASSERT_TRUE(failure());
    EXPECT_EQ(m_system.log, QStringList({"copy a", "script tools/run in"}));
    EXPECT_EQ(*failure()->executionError(),
              WorkflowExecutionError::stepFailedAt(
                  2, WorkflowExecutor::titleReason("承認済みスクリプト"),
                  WorkflowStepError(WorkflowStepError::Code::executableLoad).reason()));
}

// A title depends on the kind of command, so most entries can leave their content empty; a
// shortcut, a wait and a built-in step also need their value. Waits show at most one decimal: 1
// stays "1", 1.5 stays "1.5", and 0.25 is rounded up to "0.3".
TEST(WorkflowExecutor, Titles)
{
    const auto shortcut = *WorkflowShortcut::parse("command+return", false);
    const struct {
        WorkflowExecutionCommand command;
        QString title;
    } cases[] = {
        {Op::OpenURL{}, "Webページを開く"},
        {Op::OpenApplication{}, "アプリを開く"},
        {Op::CopyText{}, "クリップボードへコピー"},
        {Op::SendShortcut{shortcut}, "⌘↩を押す"},
        {Op::Wait{1}, "1秒待つ"},
        {Op::Wait{1.5}, "1.5秒待つ"},
        {Op::Wait{0.25}, "0.3秒待つ"},
        {Op::PasteText{}, "入力文を貼り付ける"},
        {Op::CopyForManualPaste{}, "貼り付ける文章をコピー"},
        {Op::BuiltIn{Kind::googleSearch, ""}, "ブラウザで検索"},
        {Op::RunApprovedScript{}, "承認済みスクリプト"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkflowExecutor::title(c.command), c.title);
    }
    // The text tells the user that the input was copied, which relies on the executor having put
    // the first paste on the clipboard before it reports this error.
    EXPECT_EQ(
        WorkflowExecutionError(WorkflowExecutionError::accessibilityRequired).errorDescription(),
        "キー操作を含むコマンドには権限が必要です。入力文はコピーしました。Quorlin設定の「設定 ＞ 基本 ＞ "
        "他のアプリへのキー操作」を開いてください。");
}

} // namespace
