#pragma once

#include "Core/AppleNotesScriptBuilder.h"
#include "Core/SchedulingPermissionPolicy.h"
#include "Models/FailureReason.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class NotesBackend;

// Why a note was not saved; `message` comes from the notes store.
struct AppleNotesError {
    FailureReason message;

    FailureReason reason() const { return FailureTexts::reason(FailureText::notesSaveFailed, {message}); }
    // The Japanese form is the one the activity history keeps.
    QString description(AppLanguage language = AppLanguage::japanese) const
    {
        return reason().text(language);
    }
    // Whether the store refused for want of permission to act on the notes application.
    static bool isAutomationDenied(const AppleNotesError& error);
};

// Saves launcher text as a new note and lists the note accounts, through the notes store.
// Main thread only.
class AppleNotesService : public QObject {
    Q_OBJECT

public:
    explicit AppleNotesService(NotesBackend& backend, QObject* parent = nullptr);

    const std::optional<QString>& lastSavedTitle() const { return m_lastSavedTitle; }

    // Folder and account as the settings hold them; blank ones take their defaults here. Absent:
    // the note exists.
    std::optional<AppleNotesError> createNote(const QString& body, const QString& folderName,
                                              const QString& accountName);
    std::variant<QStringList, AppleNotesError> accountNames();
    SchedulingPermissionState automationPermissionState();

signals:
    void lastSavedTitleChanged();

private:
    NotesBackend& m_backend;
    std::optional<QString> m_lastSavedTitle;
};
