#pragma once

#include "Models/FailureReason.h"
#include "Models/FileProblem.h"
#include "Models/WorkflowTransferError.h"
#include "Models/WorkflowValidationError.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// What a change to the command store reports: a command error, or a file-system failure with the
// system's message. `orderNotKept` means the command itself was saved and is listed; only its
// place in the list could not be written, so callers must not present it as a failed save.
class WorkflowStoreError {
public:
    enum class FileFailure {
        fileSystem,   // nothing was changed
        orderNotKept, // the command was saved; the order file was not written
        notDeleted,   // a command file could not be deleted; the command stays listed
    };

    WorkflowStoreError(WorkflowValidationError error) : m_value(error) {}
    WorkflowStoreError(WorkflowTransferError error) : m_value(error) {}
    WorkflowStoreError(FileFailure failure, QString detail, const FileProblem& problem = {})
        : m_value(File{failure, std::move(detail),
                       problem.isSet() ? QList<FileProblem>{problem} : QList<FileProblem>{}})
    {}
    WorkflowStoreError(FileFailure failure, QString detail, QList<FileProblem> problems)
        : m_value(File{failure, std::move(detail), std::move(problems)})
    {}

    // A command the user gives the program (saved from the builder, imported) refused for what it holds,
    // with the reason in both languages. Commands already stored are never refused this way.
    static WorkflowStoreError refused(FailureReason reason)
    {
        WorkflowStoreError error(WorkflowValidationError::emptyName);
        error.m_value = Refusal{std::move(reason)};
        return error;
    }

    const WorkflowValidationError* validationError() const
    {
        return std::get_if<WorkflowValidationError>(&m_value);
    }
    const WorkflowTransferError* transferError() const
    {
        return std::get_if<WorkflowTransferError>(&m_value);
    }
    std::optional<FileFailure> fileFailure() const;
    // The system's own message for a file failure (for the log); empty otherwise.
    QString detail() const;
    // What went wrong with which files, said in the interface's language; empty otherwise.
    QList<FileProblem> problems() const;
    // True when the command was written although something else failed.
    bool commandWasSaved() const { return fileFailure() == FileFailure::orderNotKept; }

    // The message in the interface language.
    QString errorDescription(AppLanguage language) const;

private:
    struct File {
        FileFailure failure;
        QString detail;
        QList<FileProblem> problems; // said in the interface's language when there are any
    };
    struct Refusal {
        FailureReason reason;
    };
    std::variant<WorkflowValidationError, WorkflowTransferError, File, Refusal> m_value;
};
