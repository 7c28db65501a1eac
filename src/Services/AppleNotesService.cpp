/*
 * Passes note requests to the notes backend and wraps its refusals in `AppleNotesError`.
 * `createNote` lets the script builder work out account, folder, title and text, hands them to the
 * backend, and records the title only on success. The remaining calls ask the backend anew each
 * time and cache nothing.
 */
#include "Services/AppleNotesService.h"

#include "Platform/NotesBackend.h"

bool AppleNotesError::isAutomationDenied(const AppleNotesError& error)
{
    // Matched on the Japanese form whatever language is displayed; the phrase ignores case.
    const QString& message = error.message.japanese();
    return message.contains(QStringLiteral("-1743")) ||
           message.contains(QStringLiteral("not authorized to send apple events"), Qt::CaseInsensitive);
}

AppleNotesService::AppleNotesService(NotesBackend& backend, QObject* parent)
    : QObject(parent), m_backend(backend)
{}

std::optional<AppleNotesError> AppleNotesService::createNote(const QString& body, const QString& folderName,
                                                             const QString& accountName)
{
    const AppleNotesScriptRequest request = AppleNotesScriptBuilder::request(body, folderName, accountName);
    if (const std::optional<FailureReason> refusal =
            m_backend.createNote(request.accountName, request.folderName, request.title, request.text)) {
        return AppleNotesError{*refusal};
    }
    // A refusal has returned by now, so a failed save leaves the previous title in place and emits
    // nothing.
    m_lastSavedTitle = request.title.trimmed();
    emit lastSavedTitleChanged();
    return std::nullopt;
}

std::variant<QStringList, AppleNotesError> AppleNotesService::accountNames()
{
    auto listed = m_backend.accountNames();
    if (const auto* refusal = std::get_if<QString>(&listed)) {
        return AppleNotesError{*refusal};
    }
    return std::get<QStringList>(listed);
}

SchedulingPermissionState AppleNotesService::automationPermissionState()
{
    return m_backend.permissionState();
}
