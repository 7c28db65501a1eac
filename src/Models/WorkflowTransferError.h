#pragma once

#include "Models/AppLanguage.h"

#include <QString>

// Refusals around shared command files.
class WorkflowTransferError {
public:
    enum Case {
        shortcutNotAllowed, // carries the key combination as written in the step
        invalidFile,
        scriptImportNotAllowed,
        terminalInputNotAllowed,
        untargetedInputNotAllowed,
        fileTooLarge, // refused before reading: a command file is a few kilobytes
    };

    WorkflowTransferError(Case value) : m_case(value) {}
    static WorkflowTransferError shortcutNotAllowedFor(const QString& shortcut)
    {
        WorkflowTransferError error(shortcutNotAllowed);
        error.m_shortcut = shortcut;
        return error;
    }

    Case kind() const { return m_case; }
    QString shortcut() const { return m_shortcut; }

    // The message in the interface language.
    QString errorDescription(AppLanguage language) const;

    bool operator==(const WorkflowTransferError&) const = default;

private:
    Case m_case;
    QString m_shortcut;
};
