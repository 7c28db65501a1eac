#include "Services/Launcher/LauncherCaptureActions.h"

#include "Core/SchedulingPermissionPolicy.h"
#include "Models/AppSettings.h"
#include "Services/AppleNotesService.h"
#include "Services/Launcher/LauncherSideEffecting.h"
#include "Services/NotionService.h"

namespace {
NotionCaptureConfiguration configurationFrom(const AppSettings& settings)
{
    return {settings.notionTargetKind(), settings.notionTargetIdentifier(), settings.notionTitleProperty()};
}
} // namespace

LauncherCaptureActions::LauncherCaptureActions(AppSettings& settings, LauncherSideEffecting& sideEffects,
                                               AppleNotesService& notes, NotionService& notion)
    : m_settings(settings), m_sideEffects(sideEffects), m_notes(notes), m_notion(notion)
{}

QString LauncherCaptureActions::notionNotConfiguredMessage()
{
    return QStringLiteral("Notionへ直接保存") + QStringLiteral(" でNotionの保存先を設定してください。");
}

void LauncherCaptureActions::saveNote(const QString& text, const Report& report)
{
    report.working(true);
    const std::optional<AppleNotesError> error =
        m_notes.createNote(text, m_settings.appleNotesFolderName(), m_settings.appleNotesAccountName());
    if (error) {
        reportNotesFailure(*error, report);
    } else {
        report.status(QStringLiteral("Appleメモ（") + m_settings.appleNotesAccountName() +
                      QStringLiteral("／") + m_settings.appleNotesFolderName() +
                      QStringLiteral("）へ保存しました"));
    }
    report.working(false);
}

void LauncherCaptureActions::reportNotesFailure(const AppleNotesError& error, const Report& report)
{
    if (AppleNotesError::isAutomationDenied(error)) {
        const QString title = QStringLiteral("メモへのアクセスが許可されていません");
        const SchedulingPermissionGuidance guidance = SchedulingPermissionPolicy::guidance(
            SchedulingPermissionKind::notes, SchedulingPermissionState::denied);
        report.status(title);
        m_sideEffects.presentFailure(
            title, guidance.message.value_or(QString()),
            SchedulingPermissionKinds::systemSettingsURL(SchedulingPermissionKind::notes));
        return;
    }
    report.status(error.description());
    m_sideEffects.presentFailure(QStringLiteral("Appleメモへ保存できませんでした"), error.description(),
                                 std::nullopt);
}

void LauncherCaptureActions::captureToNotion(const QString& text, const Report& report)
{
    report.working(true);
    AppSettings& settings = m_settings;
    m_notion.capture(text, configurationFrom(settings),
                     [&settings, report](std::optional<NotionServiceError> error) {
                         report.status(error ? error->description()
                                             : QStringLiteral("Notion「") + settings.notionTargetName() +
                                                   QStringLiteral("」へ記録しました"));
                         report.working(false);
                     });
}

WorkflowExecutor::BuiltInHandler
LauncherCaptureActions::builtInHandler(WorkflowExecutor::BuiltInHandler others)
{
    return [this, others = std::move(others)](WorkflowStep::Kind kind, const QString& text,
                                              WorkflowExecutor::StepCompletion done) {
        if (kind == WorkflowStep::Kind::saveAppleNote) {
            const std::optional<AppleNotesError> error = m_notes.createNote(
                text, m_settings.appleNotesFolderName(), m_settings.appleNotesAccountName());
            done(error ? std::optional<WorkflowStepError>(WorkflowStepError(error->description()))
                       : std::nullopt);
            return;
        }
        if (kind == WorkflowStep::Kind::saveToNotion) {
            if (!m_notion.hasToken() || m_settings.notionTargetIdentifier().trimmed().isEmpty()) {
                done(WorkflowStepError(notionNotConfiguredMessage()));
                return;
            }
            m_notion.capture(
                text, configurationFrom(m_settings), [done](std::optional<NotionServiceError> error) {
                    done(error ? std::optional<WorkflowStepError>(WorkflowStepError(error->description()))
                               : std::nullopt);
                });
            return;
        }
        others(kind, text, std::move(done));
    };
}
