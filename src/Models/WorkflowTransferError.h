#pragma once

#include <QString>

// Refusals around shared command files. The messages are fixed Japanese sentences in both
// interface languages.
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

    QString errorDescription() const;

    bool operator==(const WorkflowTransferError&) const = default;

private:
    Case m_case;
    QString m_shortcut;
};
