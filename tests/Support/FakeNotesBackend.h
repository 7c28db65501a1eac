/*
 * Appends saved notes to a list unless a refusal is set, and lists accounts or a failure message;
 * the permission state is reported but does not stop a save.
 */
#pragma once

#include "Platform/NotesBackend.h"

#include <QList>

// Notes kept in memory; a test may make every save fail with `refusal`.
class FakeNotesBackend : public NotesBackend {
public:
    struct Note {
        QString account, folder, title, body;
    };
    QList<Note> notes;
    std::optional<QString> refusal;
    QStringList accounts{QStringLiteral("iCloud")};
    SchedulingPermissionState state = SchedulingPermissionState::granted;

    std::optional<FailureReason> createNote(const QString& account, const QString& folder,
                                            const QString& title, const QString& body) override
    {
        // The refusal stays set, so saves keep failing until the test resets it, and a refused
        // note is not stored.
        if (refusal) {
            return FailureReason(*refusal);
        }
        notes.append({account, folder, title, body});
        return std::nullopt;
    }
    std::optional<QString> accountsFailure; // the store's message when listing accounts fails
    // The type held tells the outcomes apart: a QStringList is the accounts, a lone QString the
    // failure message.
    std::variant<QStringList, QString> accountNames() override
    {
        if (accountsFailure) {
            return *accountsFailure;
        }
        return accounts;
    }
    SchedulingPermissionState permissionState() override { return state; }
};
