#pragma once

#include "Models/FailureReason.h"

#include "Core/Workflow/WorkflowExecutionPlanner.h"
#include "Core/Workflow/WorkflowValidator.h"
#include "Models/WorkflowDefinition.h"
#include "Services/WorkflowExecutionError.h"
#include "Services/WorkflowInputEnvironment.h"
#include "Services/WorkflowSleeper.h"
#include "Services/WorkflowStepError.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// How a run that did not fail ended.
struct WorkflowRunOutcome {
    // Absent: every planned operation ran. Present: a shared command stopped at its first key or paste.
    std::optional<WorkflowExecutionPlanner::SharedStop> stoppedBeforeInput;
    bool operator==(const WorkflowRunOutcome&) const = default;
};

using WorkflowRunResult = std::variant<WorkflowRunOutcome, WorkflowRunFailure>;

// Runs one command at a time, step by step, on the main thread; waits, built-in steps and scripts
// give the event loop back. Every effect goes through the environment.
class WorkflowExecutor : public QObject {
    Q_OBJECT

public:
    using StepCompletion = std::function<void(std::optional<WorkflowStepError>)>;
    // Performs a web search, note, Notion, reminder or event step; calls back exactly once.
    using BuiltInHandler = std::function<void(WorkflowStep::Kind, const QString& text, StepCompletion)>;
    // Runs an approved script; calls back exactly once.
    using ScriptRunner =
        std::function<void(const QString& relativePath, const QString& query, StepCompletion)>;
    using Completion = std::function<void(WorkflowRunResult)>;

    static constexpr qint64 keyPreparationMilliseconds = 180;

    explicit WorkflowExecutor(WorkflowInputEnvironment environment, QObject* parent = nullptr);
    ~WorkflowExecutor() override;

    bool isRunning() const { return m_running; }

    // Until the launcher supplies its own, built-in steps fail with a clear message.
    void setBuiltInHandler(BuiltInHandler handler) { m_builtInHandler = std::move(handler); }
    // By default, scripts run from the Scripts folder of the data folder.
    void setScriptRunner(ScriptRunner runner) { m_scriptRunner = std::move(runner); }
    void setSleeper(std::unique_ptr<WorkflowSleeper> sleeper) { m_sleeper = std::move(sleeper); }
    void setApplicationPredicate(WorkflowValidator::ApplicationPredicate predicate)
    {
        m_isApplication = std::move(predicate);
    }

    // The full plan, after checking the right to send keys. Without it, the first text to paste is
    // left on the clipboard for the user and the answer is `accessibilityRequired`.
    std::variant<QList<WorkflowExecutionCommand>, WorkflowRunFailure>
    preparedCommands(const WorkflowDefinition& definition, const QString& query);

    // Starts a run. A refusal (`alreadyRunning`) or a failed preparation calls `done` before this
    // returns; otherwise `done` is called once when the run ends, possibly before this returns
    // when nothing in the run waits.
    void execute(const WorkflowDefinition& definition, const QString& query, Completion done);

    // Ends the current run at its next check: at once during a wait, otherwise when the operation
    // in progress returns. No operation is interrupted half-way.
    void cancel();

    static QString title(const WorkflowExecutionCommand& command);

    // Message of a built-in step that no handler took (the launcher installs the one the program
    // uses; an executor on its own has none).
    static FailureReason builtInStepFailedMessage(WorkflowStep::Kind kind);
    // A step's Japanese title with its English form where the language table has one.
    static FailureReason titleReason(const QString& title);
    static FailureReason titleReason(const WorkflowExecutionCommand& command);

private:
    struct Run;
    void next();
    void perform(const WorkflowExecutionCommand& command);
    void stepDone(quint64 generation, const std::optional<WorkflowStepError>& error);
    void finish(WorkflowRunResult result);

    WorkflowInputEnvironment m_environment;
    BuiltInHandler m_builtInHandler;
    ScriptRunner m_scriptRunner;
    std::unique_ptr<WorkflowSleeper> m_sleeper;
    WorkflowValidator::ApplicationPredicate m_isApplication;
    bool m_running = false;
    quint64 m_generation = 0;
    std::unique_ptr<Run> m_run;
};
