/*
 * Runs one chosen workflow for the launcher model and turns its result into a status message and a
 * history summary. The definition to run is settled first, an imported one is held against the
 * shared command policy, and the executor then prepares the commands before it is asked to execute
 * them. The working flag goes up only after the last early return, so none of those exits has to
 * lower it; the result callback does that. Step count, warning count, language and history id are
 * fixed before the start and carried into the callback by value.
 */
#include "Core/SensitiveTextPolicy.h"
#include "Core/SharedCommandPolicy.h"
#include "Core/Workflow/WorkflowTimingAdvisor.h"
#include "Models/AppSettings.h"
#include "Models/WorkflowExecutionSummary.h"
#include "Platform/Linux/DesktopEntry.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"

#include <QPointer>

#include <algorithm>

namespace {

// True when at least one step has one of the given kinds. A definition without steps gives false,
// so a condition that depends on a kind of step does not apply to it.
bool hasStep(const WorkflowDefinition& definition, std::initializer_list<WorkflowStep::Kind> kinds)
{
    return std::any_of(definition.steps.cbegin(), definition.steps.cend(),
                       [&kinds](const WorkflowStep& step) {
                           return std::find(kinds.begin(), kinds.end(), step.kind) != kinds.end();
                       });
}

// Builds the summary shared by the failures before the start and those during the run. It leaves
// `completedSteps` and `failedStepIndex` at their defaults; the callback fills them in when the
// executor names the step that failed. Without a title, `failedStepTitle` stays absent.
WorkflowExecutionSummary failedSummary(qint64 totalSteps, const QString& detail, qint64 warnings,
                                       std::optional<QString> failedStepTitle = std::nullopt)
{
    WorkflowExecutionSummary summary;
    summary.outcome = WorkflowExecutionSummary::Outcome::failed;
    summary.totalSteps = totalSteps;
    summary.failedStepTitle = std::move(failedStepTitle);
    summary.detail = detail;
    summary.timingWarningCount = warnings;
    return summary;
}

} // namespace

// Creates the executor on first use and keeps it for later runs. The result is null when no
// factory was given or the factory returned nothing; in the second case the next call tries the
// factory again. Callers must check for null.
WorkflowExecutor* LauncherModel::workflowExecutor()
{
    if (!m_workflowExecutor && m_services.workflowExecutorFactory) {
        m_workflowExecutor = m_services.workflowExecutorFactory();
    }
    return m_workflowExecutor.get();
}

// Emits the signal only on a real change, so setting the same value twice does not notify
// listeners again.
void LauncherModel::setWorking(bool working)
{
    if (working == m_isWorking) {
        return;
    }
    m_isWorking = working;
    emit isWorkingChanged();
}

void LauncherModel::performRunWorkflow(const WorkflowDefinition& chosen, const QString& input,
                                       const std::optional<QUuid>& historyID)
{
    const AppLanguage language = m_services.settings.appLanguage();
    const bool english = language == AppLanguage::english;
    ActivityHistoryStore& history = m_services.activityHistoryStore;

    // An imported command runs as stored, never as a copy a row may still carry.
    WorkflowDefinition command = chosen;
    const QList<WorkflowDefinition>& stored = m_services.workflowStore.workflows();
    const auto found = std::find_if(stored.cbegin(), stored.cend(),
                                    [&chosen](const WorkflowDefinition& w) { return w.id == chosen.id; });
    // The stored definition replaces the row's copy only when the stored one is marked as
    // imported. For a command that is stored but not imported, or whose id is not in the store,
    // the chosen copy runs. The checks below read `command`, so an unstored copy that is marked as
    // imported still goes through them.
    if (found != stored.cend() && found->importedFromFile) {
        command = *found;
    }
    // Counted after the replacement above, because the row's copy may have a different number of
    // steps than the stored definition that runs.
    const qint64 steps = command.steps.size();

    if (command.importedFromFile) {
        // The policy is evaluated on every run of an imported command, before its approval is
        // looked at, so an earlier approval does not get past a violation. Only the first
        // violation is reported, and the zero in the summary stands for timing warnings, which
        // have not been computed yet.
        const auto violations = SharedCommandPolicy::violations(command, desktopEntryIsTerminalEmulator);
        if (!violations.isEmpty()) {
            const QString detail = SharedCommandPolicy::blockedRunDetail(violations.first(), language);
            setStatusMessage(detail);
            m_sideEffects->presentFailure(
                english ? QStringLiteral("Quorlin didn’t run this shared command")
                        : QStringLiteral("安全のため、読み込んだコマンドを実行しませんでした"),
                detail, std::nullopt);
            history.updateWorkflowSummary(
                historyID, failedSummary(steps, detail, 0, QStringLiteral("共有コマンドの安全確認")));
            return;
        }
        // Approval belongs to the content and not just to the id: the digest is computed afresh
        // from the definition about to run and compared with the one stored at approval. When they
        // differ, `importRunConfirmed` only chooses the wording, "again" for a command that was
        // confirmed before and "for the first time" otherwise.
        if (command.importApprovedDigest != SharedCommandPolicy::approvalDigest(command)) {
            const SharedCommandPolicy::Review review = SharedCommandPolicy::review(command, language);
            QString title;
            if (command.importRunConfirmed) {
                title = english
                            ? QStringLiteral(
                                  "This shared command needs your approval again. Run it with these steps?")
                            : QStringLiteral(
                                  "読み込んだコマンドの手順を確かめ直してください。この手順で実行しますか？");
            } else {
                title =
                    english
                        ? QStringLiteral(
                              "You are running a shared command for the first time. Run it with these steps?")
                        : QStringLiteral("読み込んだコマンドを初めて実行します。この手順で実行しますか？");
            }
            if (!m_sideEffects->confirmReview(title, review.summary, review.fullText) ||
                !m_services.workflowStore.markImportRunConfirmed(command.id, command)) {
                return;
            }
        }
    }

    if (hasStep(command, {WorkflowStep::Kind::pasteText}) && SensitiveTextPolicy::shouldExclude(input) &&
        !m_sideEffects->confirm(
            QStringLiteral("秘密情報の可能性があります。このコマンドで貼り付けますか？"),
            QStringLiteral("パスワード、APIキー、秘密鍵などが含まれていないか確認してください。"))) {
        return;
    }

    WorkflowExecutor* executor = workflowExecutor();
    if (!executor) {
        showUnavailable();
        return;
    }
    // Taken before the start because both the failure of the preparation and the final summary
    // report this number.
    const qint64 warnings = WorkflowTimingAdvisor::warnings(command).size();
    // Preparing first lets a problem with the definition or the input end the run before the panel
    // is hidden or the working flag raised. Only the failure is read from this result; `execute`
    // receives the definition and the input again.
    const auto prepared = executor->preparedCommands(command, input);
    if (const auto* failure = std::get_if<WorkflowRunFailure>(&prepared)) {
        const QString description = failure->errorDescription();
        setStatusMessage(description);
        history.updateWorkflowSummary(
            historyID, failedSummary(steps, description, warnings, QStringLiteral("実行前チェック")));
        return;
    }

    setWorking(true);
    // The reminder and event steps leave an editor over the panel, so it stays for them.
    if (!hasStep(command, {WorkflowStep::Kind::createReminder, WorkflowStep::Kind::createCalendarEvent})) {
        hidePanel();
    }
    // The callback may come after the model has been destroyed, so it holds a guarded pointer and
    // returns at once when that is null. It reaches the history through the model too, which is
    // why nothing is recorded in that case.
    QPointer<LauncherModel> self(this);
    executor->execute(
        command, input, [self, steps, warnings, historyID, english, language](WorkflowRunResult result) {
            if (!self) {
                return;
            }
            ActivityHistoryStore& history = self->m_services.activityHistoryStore;
            if (const auto* outcome = std::get_if<WorkflowRunOutcome>(&result)) {
                WorkflowExecutionSummary summary;
                summary.outcome = WorkflowExecutionSummary::Outcome::succeeded;
                summary.totalSteps = steps;
                // A run that halted ahead of an input step still counts as succeeded, but with
                // fewer completed steps and without the timing warning count. `step` counts from 1
                // and names the step that was not carried out: a stop at step 3 of 5 records 2
                // completed of 5.
                if (const auto& stop = outcome->stoppedBeforeInput) {
                    const QString message = SharedCommandPolicy::stoppedBeforeInputMessage(
                        stop->step, stop->copiedText, language);
                    summary.completedSteps = stop->step - 1;
                    summary.detail = message;
                    history.updateWorkflowSummary(historyID, summary);
                    self->setStatusMessage(message);
                    QString title;
                    if (stop->copiedText) {
                        title = english ? QStringLiteral("Text copied — paste it yourself")
                                        : QStringLiteral("文章をコピーしました。貼り付けはご自身で");
                    } else {
                        title = english ? QStringLiteral("Stopped before sending keys")
                                        : QStringLiteral("キー操作の手前で止めました");
                    }
                    self->m_sideEffects->presentNotice(title, message);
                } else {
                    summary.completedSteps = steps;
                    summary.timingWarningCount = warnings;
                    summary.detail = warnings > 0
                                         ? QStringLiteral("全操作を送信しました。待機不足の警告が") +
                                               QString::number(warnings) + QStringLiteral("件あります")
                                         : QStringLiteral("Quorlin側の全操作を完了しました");
                    history.updateWorkflowSummary(historyID, summary);
                    self->setStatusMessage(warnings > 0
                                               ? QStringLiteral("実行しました（待機不足の警告") +
                                                     QString::number(warnings) + QStringLiteral("件）")
                                               : QStringLiteral("コマンドを実行しました"));
                }
            } else {
                const WorkflowRunFailure& failure = std::get<WorkflowRunFailure>(result);
                const QString description = failure.errorDescription();
                self->setStatusMessage(description);
                const WorkflowExecutionError* error = failure.executionError();
                // Only a `stepFailed` error carries a step's title, reason and index for the
                // history. Other failures are recorded with their general description and no step.
                if (error && error->kind() == WorkflowExecutionError::stepFailed) {
                    WorkflowExecutionSummary summary =
                        failedSummary(steps, error->reason(), warnings, error->title());
                    // The index counts from 1 and the failing step itself is not completed: a
                    // failure at step 4 gives 3. The lower bound keeps an index of 0 from giving
                    // -1.
                    summary.completedSteps = std::max(0, error->index() - 1);
                    summary.failedStepIndex = error->index();
                    history.updateWorkflowSummary(historyID, summary);
                } else {
                    history.updateWorkflowSummary(historyID, failedSummary(steps, description, warnings));
                }
            }
            // Success, early stop and failure all come through here, after their summary and
            // status message have been set.
            self->setWorking(false);
        });
}
