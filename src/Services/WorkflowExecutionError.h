#pragma once

#include "Models/FailureReason.h"
#include "Models/WorkflowValidationError.h"

#include <QString>

#include <variant>

// How a command run failed after planning. The Japanese description is what the activity history
// keeps; what is shown follows the interface language.
class WorkflowExecutionError {
public:
    enum Case { stepFailed, accessibilityRequired, alreadyRunning };

    WorkflowExecutionError(Case value) : m_case(value) {}
    static WorkflowExecutionError stepFailedAt(int index, FailureReason title, FailureReason reason)
    {
        WorkflowExecutionError error(stepFailed);
        error.m_index = index;
        error.m_title = std::move(title);
        error.m_reason = std::move(reason);
        return error;
    }

    Case kind() const { return m_case; }
    int index() const { return m_index; } // 1-based step number, for stepFailed
    // The step's title and why it failed, as the history keeps them (Japanese).
    QString title() const { return m_title.japanese(); }
    QString reason() const { return m_reason.japanese(); }

    QString errorDescription(AppLanguage language = AppLanguage::japanese) const;

    bool operator==(const WorkflowExecutionError&) const = default;

private:
    Case m_case;
    int m_index = 0;
    FailureReason m_title;
    FailureReason m_reason;
};

// The run was cancelled by its caller; nothing after the cancellation ran.
struct WorkflowRunCancelled {
    bool operator==(const WorkflowRunCancelled&) const = default;
};

// Everything a run can end with other than its outcome: a planning error (nothing ran), an
// execution error, or a cancellation.
class WorkflowRunFailure {
public:
    WorkflowRunFailure(WorkflowExecutionError error) : m_value(std::move(error)) {}
    WorkflowRunFailure(WorkflowValidationError error) : m_value(error) {}
    WorkflowRunFailure(WorkflowRunCancelled cancelled) : m_value(cancelled) {}

    const WorkflowExecutionError* executionError() const
    {
        return std::get_if<WorkflowExecutionError>(&m_value);
    }
    const WorkflowValidationError* validationError() const
    {
        return std::get_if<WorkflowValidationError>(&m_value);
    }
    bool isCancelled() const { return std::holds_alternative<WorkflowRunCancelled>(m_value); }

    // In `language`; the activity history keeps the Japanese form.
    QString errorDescription(AppLanguage language = AppLanguage::japanese) const;

    bool operator==(const WorkflowRunFailure&) const = default;

private:
    std::variant<WorkflowExecutionError, WorkflowValidationError, WorkflowRunCancelled> m_value;
};
