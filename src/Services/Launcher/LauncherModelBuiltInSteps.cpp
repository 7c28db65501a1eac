#include "Core/CandidateIdentifier.h"
#include "Core/ScheduleDrafting.h"
#include "Core/ScheduleEditRules.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Models/LauncherActionText.h"
#include "Models/SearchEngine.h"
#include "Services/Launcher/LauncherCaptureActions.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"

#include <QPointer>
#include <QTimeZone>

// The steps of a command that act through the launcher's own services (a web search, a note, a
// Notion page, a reminder or an event), and commands started by a global shortcut.

void LauncherModel::installBuiltInSteps()
{
    if (!m_services.workflowExecutor) {
        return;
    }
    QPointer<LauncherModel> self(this);
    WorkflowExecutor::BuiltInHandler own = [self](WorkflowStep::Kind kind, const QString& text,
                                                  WorkflowExecutor::StepCompletion done) {
        self->performBuiltInStep(kind, text, done);
    };
    // Notes and Notion go through the capture actions, which belong to the model as well.
    WorkflowExecutor::BuiltInHandler all = m_captures ? m_captures->builtInHandler(own) : own;
    // The executor is shared and may outlive the model: a step that arrives later is cancelled.
    m_services.workflowExecutor->setBuiltInHandler(
        [self, all = std::move(all)](WorkflowStep::Kind kind, const QString& text,
                                     WorkflowExecutor::StepCompletion done) {
            if (!self) {
                done(WorkflowStepError(WorkflowStepError::Code::userCancelled));
                return;
            }
            all(kind, text, std::move(done));
        });
}

void LauncherModel::performBuiltInStep(WorkflowStep::Kind kind, const QString& text,
                                       const std::function<void(std::optional<WorkflowStepError>)>& done)
{
    const AppSettings& settings = m_services.settings;
    const QDateTime now = m_services.clock();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    switch (kind) {
    case WorkflowStep::Kind::googleSearch: {
        // The user's chosen engine, whatever the step's name says.
        const std::optional<QUrl> address = SearchEngines::searchURL(settings.searchEngine(), text);
        if (!address || !address->isValid()) {
            done(WorkflowStepError(WorkflowStepError::Code::fileReadUnknown));
            return;
        }
        // The step is done once the browser has the page: an address that no program opens fails
        // it, said a moment later by the desktop's handler.
        m_sideEffects->open(*address, preferredSearchBrowserURL(), [done](bool opened) {
            done(opened ? std::nullopt
                        : std::optional<WorkflowStepError>(WorkflowStepError::Code::fileReadUnknown));
        });
        return;
    }
    case WorkflowStep::Kind::createReminder: {
        // Only the editor opens; the reminder is saved when the user saves it there.
        const QString input = (QStringLiteral("リマインダー ") + text).trimmed();
        ReminderDraft draft;
        if (const auto parsed =
                ScheduleDrafting::reminderDraft(input, now, zone, ScheduleDefaults::from(settings))) {
            draft = *parsed;
        } else {
            draft.title = text;
            draft.isAllDay = true;
        }
        m_pendingReminderEdit = ScheduleEditRules::reminderEdit(
            draft,
            m_sideEffects->preferredString(QStringLiteral("preferredReminderListTitle")).value_or(QString()),
            settings.reminderAlertEnabled(), now, zone);
        emit pendingReminderEditChanged();
        done(std::nullopt);
        return;
    }
    case WorkflowStep::Kind::createCalendarEvent: {
        const QString input = (QStringLiteral("予定 ") + text).trimmed();
        const auto draft = ScheduleDrafting::eventDraft(input, now, zone, ScheduleDefaults::from(settings));
        if (!draft) {
            done(WorkflowStepError(LauncherActionTexts::text(LauncherActionText::calendarTextUnreadable,
                                                             settings.appLanguage())));
            return;
        }
        m_pendingCalendarEdit = ScheduleEditRules::calendarEdit(
            *draft,
            m_sideEffects->preferredString(QStringLiteral("preferredCalendarTitle")).value_or(QString()));
        emit pendingCalendarEditChanged();
        done(std::nullopt);
        return;
    }
    case WorkflowStep::Kind::saveAppleNote:
    case WorkflowStep::Kind::saveToNotion:
        // Only without the notes and Notion services (the capture actions take these otherwise).
        done(WorkflowStepError(WorkflowExecutor::builtInStepFailedMessage(kind)));
        return;
    default:
        done(WorkflowStepError(WorkflowStepError::Code::featureUnsupported));
        return;
    }
}

bool LauncherModel::runWorkflowFromGlobalShortcut(const QString& commandID)
{
    for (const WorkflowDefinition& command : m_services.workflowStore.workflows()) {
        if (command.id == commandID) {
            runWorkflowFromGlobalShortcut(command);
            return true;
        }
    }
    return false;
}

void LauncherModel::runWorkflowFromGlobalShortcut(const WorkflowDefinition& command)
{
    if (!command.requiresInputText()) {
        runGlobalShortcutWorkflow(command, QString());
        return;
    }
    // The clipboard's text is the command's input: another program's comes over while the window
    // goes on.
    QPointer<LauncherModel> self(this);
    m_sideEffects->readClipboardText([self, command](const ClipboardTextReader::Read& read) {
        if (!self) {
            return;
        }
        using Outcome = ClipboardTextReader::Outcome;
        if (read.outcome != Outcome::noAnswer && read.outcome != Outcome::ownerGone) {
            // Unreadable bytes run as U+FFFD, as a paste has them; an empty clipboard runs with an
            // empty input.
            self->runGlobalShortcutWorkflow(command, read.text.trimmed());
            return;
        }
        // A text that never came is no empty input: the command would run on nothing and call it
        // done. The panel is not in view after a shortcut, so the reason comes as an alert too.
        const AppLanguage language = self->m_services.settings.appLanguage();
        const QString reason =
            language.text(read.outcome == Outcome::noAnswer ? UiText::shortcutClipboardNotAnswered
                                                            : UiText::shortcutClipboardOwnerGone);
        self->setStatusMessage(reason);
        self->m_sideEffects->presentFailure(language.text(UiText::shortcutCommandNotRun, {command.name}),
                                            reason, std::nullopt);
    });
}

void LauncherModel::runGlobalShortcutWorkflow(const WorkflowDefinition& command, const QString& input)
{
    SearchCandidate candidate;
    candidate.id = CandidateIdentifier::workflow(command.id);
    candidate.title = command.name;
    candidate.kind = CandidateKind::workflow;
    candidate.action = CandidateActions::RunWorkflow{command, input};
    candidate.searchableText = command.name;
    execute(candidate);
}
