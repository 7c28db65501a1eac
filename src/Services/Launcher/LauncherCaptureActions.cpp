/*
 * Saves text as a note or to Notion, either directly for the launcher or as a step of a command.
 * The direct saves take their destination from the settings and tell the outcome through the
 * report's callbacks, with working(true) before the request and working(false) after the result.
 * The step handler calls the same two services but answers only through the step's completion.
 * Notes answer within the call, while Notion answers through a callback.
 */
#include "Services/Launcher/LauncherCaptureActions.h"

#include "Core/SchedulingPermissionPolicy.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Services/AppleNotesService.h"
#include "Services/Launcher/LauncherSideEffecting.h"
#include "Services/NotionService.h"

namespace {
// Built anew for each capture, so a destination changed in the settings applies from the next
// capture on.
NotionCaptureConfiguration configurationFrom(const AppSettings& settings)
{
    return {settings.notionTargetKind(), settings.notionTargetIdentifier(), settings.notionTitleProperty()};
}
} // namespace

LauncherCaptureActions::LauncherCaptureActions(AppSettings& settings, LauncherSideEffecting& sideEffects,
                                               AppleNotesService& notes, NotionService& notion)
    : m_settings(settings), m_sideEffects(sideEffects), m_notes(notes), m_notion(notion)
{}

// An identifier made only of spaces counts as no destination, because it is trimmed before the
// test.
std::optional<FailureReason> LauncherCaptureActions::notionSetupMissing(bool hasToken,
                                                                        const QString& targetIdentifier)
{
    // One message for both: the step's own, sending the user to where Notion is set up, before the
    // service would be asked at all.
    if (!hasToken || targetIdentifier.trimmed().isEmpty()) {
        return FailureReason(InterfaceText::text(UiText::notionTargetMissing, AppLanguage::japanese),
                             InterfaceText::text(UiText::notionTargetMissing, AppLanguage::english));
    }
    return std::nullopt;
}

void LauncherCaptureActions::saveNote(const QString& text, const Report& report)
{
    report.working(true);
    const std::optional<AppleNotesError> error =
        m_notes.createNote(text, m_settings.appleNotesFolderName(), m_settings.appleNotesAccountName());
    if (error) {
        reportNotesFailure(*error, report);
    } else {
        report.status(m_settings.appLanguage().text(
            UiText::appleNoteSaved, {m_settings.appleNotesAccountName(), m_settings.appleNotesFolderName()}));
    }
    report.working(false);
}

void LauncherCaptureActions::reportNotesFailure(const AppleNotesError& error, const Report& report)
{
    // A denied permission gets its own title, guidance and a link to the settings page for notes;
    // other errors show their own description and no link.
    if (AppleNotesError::isAutomationDenied(error)) {
        const QString title = m_settings.appLanguage().text(UiText::notesAccessDenied);
        const SchedulingPermissionGuidance guidance = SchedulingPermissionPolicy::guidance(
            SchedulingPermissionKind::notes, SchedulingPermissionState::denied);
        report.status(title);
        m_sideEffects.presentFailure(
            title, guidance.message.value_or(QString()),
            SchedulingPermissionKinds::systemSettingsURL(SchedulingPermissionKind::notes));
        return;
    }
    const QString reason = error.description(m_settings.appLanguage());
    report.status(reason);
    m_sideEffects.presentFailure(m_settings.appLanguage().text(UiText::appleNoteSaveFailed), reason,
                                 std::nullopt);
}

void LauncherCaptureActions::captureToNotion(const QString& text, const Report& report)
{
    report.working(true);
    // The callback refers to the settings, not to this object, so the settings must still exist
    // when Notion answers. The report is copied because the caller's own may be gone by then.
    AppSettings& settings = m_settings;
    m_notion.capture(text, configurationFrom(settings),
                     [&settings, report](std::optional<NotionServiceError> error) {
                         // The language and the target's name are read when the answer arrives, so
                         // the message follows a change made in the meantime.
                         report.status(error ? error->description(settings.appLanguage())
                                             : settings.appLanguage().text(UiText::notionSaved,
                                                                           {settings.notionTargetName()}));
                         report.working(false);
                     });
}

WorkflowExecutor::BuiltInHandler
LauncherCaptureActions::builtInHandler(WorkflowExecutor::BuiltInHandler others)
{
    // The handler keeps a pointer to this object and must not be called once it is gone. Each path
    // either calls done itself, hands it to the Notion callback or passes it to `others`, so the
    // command can go on.
    return [this, others = std::move(others)](WorkflowStep::Kind kind, const QString& text,
                                              WorkflowExecutor::StepCompletion done) {
        if (kind == WorkflowStep::Kind::saveAppleNote) {
            const std::optional<AppleNotesError> error = m_notes.createNote(
                text, m_settings.appleNotesFolderName(), m_settings.appleNotesAccountName());
            done(error ? std::optional<WorkflowStepError>(WorkflowStepError(error->reason())) : std::nullopt);
            return;
        }
        if (kind == WorkflowStep::Kind::saveToNotion) {
            if (const auto missing =
                    notionSetupMissing(m_notion.hasToken(), m_settings.notionTargetIdentifier())) {
                done(WorkflowStepError(*missing));
                return;
            }
            m_notion.capture(text, configurationFrom(m_settings),
                             [done](std::optional<NotionServiceError> error) {
                                 // The error carries its text in both languages, because the
                                 // launcher shows it in the interface language and keeps it in
                                 // Japanese in the history.
                                 done(error ? std::optional<WorkflowStepError>(WorkflowStepError(
                                                  FailureReason(error->description(AppLanguage::japanese),
                                                                error->description(AppLanguage::english))))
                                            : std::nullopt);
                             });
            return;
        }
        others(kind, text, std::move(done));
    };
}
