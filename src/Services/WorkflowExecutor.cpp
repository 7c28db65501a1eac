/*
 * Plans a command and carries out its operations in order, one run at a time. execute stores the
 * prepared list in m_run, next loops over it, perform starts the operation at the current
 * position, and stepDone either advances or ends the run through finish. An operation that answers
 * later leaves the waiting flag set, which stops the loop until its callback resumes it.
 * m_generation is raised when a run starts and again when it ends, so a late callback that carries
 * an older number is ignored.
 */
#include "Services/WorkflowExecutor.h"

#include "Core/QuorlinPaths.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Platform/ApplicationLocation.h"
#include "Services/ApprovedScriptRunner.h"

#include <QDir>
#include <QLocale>
#include <QPointer>

#include <cmath>

namespace Op = WorkflowExecutionOperation;

namespace {

// The outcome of a cancelled run, copied from one object in static storage. Built as a temporary
// at each call instead, GCC 12 at -O1 and above (as in the sanitizer build) warns that moving the
// nested variant may read its uninitialised validation-error alternative: a false warning, but one
// that -Werror turns into a failed build.
const WorkflowRunFailure& cancelledRun()
{
    static const WorkflowRunFailure cancelled{WorkflowRunCancelled{}};
    return cancelled;
}

} // namespace

// State of the one run in progress. finish moves it out of m_run before answering, so a null m_run
// means that no run is active.
struct WorkflowExecutor::Run {
    QList<WorkflowExecutionCommand> commands;
    std::optional<WorkflowExecutionPlanner::SharedStop> stop;
    qsizetype position = 0; // 0-based index of the operation in progress or next
    // Set by cancel and read by next and stepDone, which lets an operation in progress return
    // before the run ends.
    bool cancelled = false;
    bool waiting = false;  // an operation or the opening pause has not returned yet
    bool sleeping = false; // that is a wait, which a cancellation ends at once
    Completion done;
};

WorkflowExecutor::WorkflowExecutor(WorkflowInputEnvironment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)),
      m_sleeper(std::make_unique<TimerWorkflowSleeper>()),
      m_isApplication(ApplicationLocation::isCommandStepApplication)
{
    m_builtInHandler = [](WorkflowStep::Kind kind, const QString&, StepCompletion done) {
        done(WorkflowStepError(builtInStepFailedMessage(kind)));
    };
    // Owned through its Qt parent, so the raw pointer captured below stays valid until the
    // executor's children are deleted.
    auto* scripts = new ApprovedScriptRunner(
        QDir(QuorlinPaths::applicationSupportDirectory()).filePath(QStringLiteral("Scripts")), this);
    m_scriptRunner = [scripts](const QString& path, const QString& query, StepCompletion done) {
        scripts->run(path, query, std::move(done));
    };
}

// Defined here because destroying m_run needs the full Run type, which the header only declares.
WorkflowExecutor::~WorkflowExecutor() = default;

FailureReason WorkflowExecutor::builtInStepFailedMessage(WorkflowStep::Kind kind)
{
    return FailureTexts::reason(FailureText::stepBuiltInFailed,
                                {WorkflowExecutor::titleReason(WorkflowStep::title(kind))});
}

FailureReason WorkflowExecutor::titleReason(const QString& title)
{
    return {title, AppLanguage(AppLanguage::english).localized(title)};
}

std::variant<QList<WorkflowExecutionCommand>, WorkflowRunFailure>
WorkflowExecutor::preparedCommands(const WorkflowDefinition& definition, const QString& query)
{
    auto planned = WorkflowExecutionPlanner::plan(definition, query, m_isApplication);
    if (const auto* invalid = std::get_if<WorkflowValidationError>(&planned)) {
        return WorkflowRunFailure(*invalid);
    }
    auto commands = std::get<QList<WorkflowExecutionCommand>>(std::move(planned));
    // An imported command is judged by its shortened list, so keys or pastes beyond its stop do
    // not demand the permission. The full plan is still what gets returned; execute shortens it
    // again for itself.
    const QList<WorkflowExecutionCommand> toRun =
        definition.importedFromFile ? WorkflowExecutionPlanner::sharedCommandPlan(commands).commands
                                    : commands;
    if (!WorkflowExecutionPlanner::requiresAccessibility(toRun) || m_environment.isAccessibilityTrusted()) {
        return commands;
    }
    // Stops at the first paste, because a further copy would replace that text on the clipboard. A
    // list with shortcuts but no paste leaves the clipboard alone. The copy's result is ignored:
    // the answer is the missing permission either way.
    for (const WorkflowExecutionCommand& command : toRun) {
        if (const auto* paste = std::get_if<Op::PasteText>(&command)) {
            (void)m_environment.copyForPaste(paste->text);
            break;
        }
    }
    return WorkflowRunFailure(WorkflowExecutionError::accessibilityRequired);
}

void WorkflowExecutor::execute(const WorkflowDefinition& definition, const QString& query, Completion done)
{
    // Refused before preparation, which may itself write to the clipboard and so disturb the run
    // in progress.
    if (m_running) {
        done(WorkflowRunFailure(WorkflowExecutionError::alreadyRunning));
        return;
    }
    auto prepared = preparedCommands(definition, query);
    if (auto* failure = std::get_if<WorkflowRunFailure>(&prepared)) {
        done(*failure);
        return;
    }
    auto run = std::make_unique<Run>();
    run->commands = std::get<QList<WorkflowExecutionCommand>>(std::move(prepared));
    // Applies the same cut that preparedCommands judged, and keeps the stop so that next can
    // report it once the shortened list is done.
    if (definition.importedFromFile) {
        auto shared = WorkflowExecutionPlanner::sharedCommandPlan(run->commands);
        run->commands = std::move(shared.commands);
        run->stop = shared.stop;
    }
    run->done = std::move(done);
    m_run = std::move(run);
    m_running = true;
    // Starting from 0, the first run gets 1, finish leaves 2 and the second run gets 3, so a
    // callback from the first run can't match the second. This is set before anything starts,
    // since the whole run may end inside next below.
    const quint64 generation = ++m_generation;
    if (WorkflowExecutionPlanner::requiresAccessibility(m_run->commands)) {
        // The program in front needs a moment to take the focus back from the launcher.
        m_run->waiting = true;
        m_run->sleeping = true;
        // The pause is not an operation, so its callback clears the flags itself: going through
        // stepDone would advance position and skip the first command.
        m_sleeper->start(keyPreparationMilliseconds, [this, generation] {
            if (generation == m_generation && m_run) {
                m_run->waiting = false;
                m_run->sleeping = false;
                next();
            }
        });
        return;
    }
    next();
}

void WorkflowExecutor::cancel()
{
    if (!m_run) {
        return;
    }
    m_run->cancelled = true;
    // Only a timer is outstanding here, so the run can end now. In other cases the flag set above
    // waits for the operation to return.
    if (m_run->sleeping) {
        // The sleeper is stopped before finish, whose callback may start another run with a wait
        // of its own that must not be cancelled.
        m_sleeper->cancel();
        finish(cancelledRun());
    }
}

void WorkflowExecutor::next()
{
    // Synchronous operations follow each other in this loop; an asynchronous one returns through
    // stepDone, which calls back in here.
    while (m_run) {
        if (m_run->cancelled) {
            finish(cancelledRun());
            return;
        }
        // An empty list ends here too, on the first pass. The outcome carries the stop of a shared
        // command, or nothing when the plan was not cut.
        if (m_run->position >= m_run->commands.size()) {
            finish(WorkflowRunOutcome{m_run->stop});
            return;
        }
        // Remembered because a step that ends the run calls its completion, which may start a new
        // run. m_run is then set again, and only the changed number tells this loop to leave that
        // run to its own calls.
        const quint64 generation = m_generation;
        perform(m_run->commands[m_run->position]);
        // perform either finished the step (and advanced), failed the run, or left it pending.
        if (!m_run || generation != m_generation || m_run->waiting) {
            return;
        }
    }
}

// Records the result of one step but does not call next: after a synchronous step the loop in next
// is still running and carries on, and after an asynchronous one resumeAfter restarts it.
void WorkflowExecutor::stepDone(quint64 generation, const std::optional<WorkflowStepError>& error)
{
    if (generation != m_generation || !m_run) {
        return; // a step of a run that has already ended
    }
    m_run->waiting = false;
    m_run->sleeping = false;
    // Looked at before the error, so a cancelled run reports the cancellation even when its last
    // step failed.
    if (m_run->cancelled) {
        finish(cancelledRun());
        return;
    }
    if (error) {
        // position counts from 0 and the reported step from 1: a failure at position 2 is reported
        // as step 3.
        const int index = int(m_run->position + 1);
        finish(WorkflowRunFailure(WorkflowExecutionError::stepFailedAt(
            index, WorkflowExecutor::titleReason(m_run->commands[m_run->position]), error->reason())));
        return;
    }
    ++m_run->position;
}

// Each branch below either completes within this call or sets waiting before it starts the
// asynchronous work. The flag has to come first: a callback may arrive before the starting call
// returns, and setting the flag after stepDone had cleared it would leave the run stuck.
void WorkflowExecutor::perform(const WorkflowExecutionCommand& command)
{
    const quint64 generation = m_generation;
    const auto complete = [this, generation](const std::optional<WorkflowStepError>& error) {
        stepDone(generation, error);
    };
    // The step failed with `code` unless `succeeded`.
    const auto completeUnless = [&complete](bool succeeded, WorkflowStepError::Code code) {
        if (succeeded) {
            complete(std::nullopt);
        } else {
            complete(WorkflowStepError(code));
        }
    };
    // An asynchronous step calls back later: resume the loop then. The handler may outlive this executor.
    const auto resumeAfter = [self = QPointer<WorkflowExecutor>(this),
                              generation](const std::optional<WorkflowStepError>& error) {
        if (!self) {
            return;
        }
        self->stepDone(generation, error);
        // Ending the run answers its caller, who may show an alert and wait: the executor may be gone.
        if (self && generation == self->m_generation && self->m_run && !self->m_run->waiting) {
            self->next();
        }
    };

    if (const auto* open = std::get_if<Op::OpenURL>(&command)) {
        if (m_environment.openAndReport) {
            // The address's handler says a moment later whether any program could open it.
            m_run->waiting = true;
            m_environment.openAndReport(open->url, [resumeAfter](bool opened) {
                resumeAfter(opened
                                ? std::nullopt
                                : std::optional<WorkflowStepError>(WorkflowStepError::Code::fileNoSuchFile));
            });
        } else {
            completeUnless(m_environment.open(open->url), WorkflowStepError::Code::fileNoSuchFile);
        }
    } else if (const auto* app = std::get_if<Op::OpenApplication>(&command)) {
        // Planning used the same predicate, but the entry may have changed since, for example
        // during a wait. An unfit or absent entry reports a missing file, while one that is there
        // but fails to start reports a read error.
        if (!m_isApplication(app->location.toLocalFile()) ||
            !m_environment.applicationExists(app->location)) {
            complete(WorkflowStepError::Code::fileNoSuchFile);
        } else {
            completeUnless(m_environment.open(app->location), WorkflowStepError::Code::fileReadUnknown);
        }
    } else if (const auto* copy = std::get_if<Op::CopyText>(&command)) {
        completeUnless(m_environment.copy(copy->text), WorkflowStepError::Code::fileWriteUnknown);
    } else if (const auto* key = std::get_if<Op::SendShortcut>(&command)) {
        complete(m_environment.post(key->shortcut));
    } else if (const auto* wait = std::get_if<Op::Wait>(&command)) {
        m_run->waiting = true;
        m_run->sleeping = true;
        // Converted to whole milliseconds, rounded to the nearest: 0.0126 seconds is 12.6 and
        // becomes 13. The empty value passed on means success.
        m_sleeper->start(qint64(std::llround(wait->seconds * 1000)), [resumeAfter] { resumeAfter({}); });
    } else if (const auto* paste = std::get_if<Op::PasteText>(&command)) {
        // The text goes first, because the key sent below makes the program in front read the
        // clipboard.
        if (!m_environment.copyForPaste(paste->text)) {
            complete(WorkflowStepError::Code::fileWriteUnknown);
        } else if (const auto pasteKey = WorkflowShortcut::parse(QStringLiteral("command+v"), false)) {
            if (const std::optional<WorkflowStepError> failure = m_environment.post(*pasteKey)) {
                complete(failure);
            } else if (m_environment.afterPasteTaken) {
                // The program fetches the text only after the keys reached it: a key of the next
                // step sent at once would overtake it.
                m_run->waiting = true;
                m_environment.afterPasteTaken([resumeAfter] { resumeAfter(std::nullopt); });
            } else {
                complete(std::nullopt);
            }
        } else {
            complete(WorkflowStepError::Code::featureUnsupported);
        }
    } else if (const auto* manual = std::get_if<Op::CopyForManualPaste>(&command)) {
        // The user does the pasting, so no key is sent and the step is done once the text is on
        // the clipboard.
        completeUnless(m_environment.copyForPaste(manual->text), WorkflowStepError::Code::fileWriteUnknown);
    } else if (const auto* builtIn = std::get_if<Op::BuiltIn>(&command)) {
        m_run->waiting = true;
        // The handler may answer at once or later. If it succeeds at once, the following steps run
        // inside this call, and the outer loop in next then finds the run ended or waiting.
        m_builtInHandler(builtIn->kind, builtIn->text, resumeAfter);
    } else if (const auto* script = std::get_if<Op::RunApprovedScript>(&command)) {
        m_run->waiting = true;
        m_scriptRunner(script->relativePath, script->query, resumeAfter);
    }
}

// Common exit of a started run. The state is cleared before done is called, so the callback can
// call execute again without being refused. The run stays in a local because done lives inside it
// and m_run may by then hold the next run.
void WorkflowExecutor::finish(WorkflowRunResult result)
{
    auto run = std::move(m_run);
    ++m_generation;
    m_running = false;
    if (run && run->done) {
        run->done(std::move(result));
    }
}

QString WorkflowExecutor::title(const WorkflowExecutionCommand& command)
{
    return titleReason(command).japanese();
}

FailureReason WorkflowExecutor::titleReason(const WorkflowExecutionCommand& command)
{
    using Kind = WorkflowStep::Kind;
    if (std::holds_alternative<Op::OpenURL>(command)) {
        return titleReason(WorkflowStep::title(Kind::openURL));
    }
    if (std::holds_alternative<Op::OpenApplication>(command)) {
        return titleReason(WorkflowStep::title(Kind::openApplication));
    }
    if (std::holds_alternative<Op::CopyText>(command)) {
        return titleReason(WorkflowStep::title(Kind::copyText));
    }
    if (const auto* key = std::get_if<Op::SendShortcut>(&command)) {
        return FailureTexts::reason(FailureText::stepPressKeys,
                                    {WorkflowShortcutRecorder::displayText(key->shortcut.canonicalValue())});
    }
    if (const auto* wait = std::get_if<Op::Wait>(&command)) {
        // Rounded to one decimal for display, and shown without it when whole: 1.25 becomes 1.3,
        // while 2.04 becomes 2.0 and is shown as 2. The wait itself uses the unrounded value.
        const double rounded = std::round(wait->seconds * 10) / 10;
        const int decimals = rounded == std::floor(rounded) ? 0 : 1;
        return FailureTexts::reason(FailureText::stepWaitSeconds,
                                    {QLocale().toString(rounded, 'f', decimals)});
    }
    if (std::holds_alternative<Op::PasteText>(command)) {
        return titleReason(WorkflowStep::title(Kind::pasteText));
    }
    if (std::holds_alternative<Op::CopyForManualPaste>(command)) {
        return FailureTexts::reason(FailureText::stepCopyForPaste);
    }
    if (const auto* builtIn = std::get_if<Op::BuiltIn>(&command)) {
        return titleReason(WorkflowStep::title(builtIn->kind));
    }
    // An approved script is the one operation left of those that perform handles.
    return titleReason(WorkflowStep::title(Kind::runApprovedScript));
}
