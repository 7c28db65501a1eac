#pragma once

#include "Core/SchedulingPermissionPolicy.h"
#include "Models/FailureReason.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Where notes are kept: one new note per save, in a folder of an account.
class NotesBackend {
public:
    virtual ~NotesBackend() = default;

    // Saves a new note holding `body` as typed (plain text, lines as lines); never replaces an
    // existing one. Absent: saved. Present: why not, as a sentence for the user.
    virtual std::optional<FailureReason> createNote(const QString& accountName, const QString& folderName,
                                                    const QString& title, const QString& body) = 0;
    // The accounts, in the order they are shown; or why they could not be listed.
    virtual std::variant<QStringList, QString> accountNames() = 0;
    // Whether the program may save notes, read without asking the user.
    virtual SchedulingPermissionState permissionState() = 0;
};
