#pragma once

#include "Models/FailureReason.h"

#include <QString>

// Why one operation of a command run failed. Most failures are one of a few fixed kinds; the rest
// (a refused script path, a launch failure, a built-in step's own message) carry their sentence.
class WorkflowStepError {
public:
    enum class Code {
        fileNoSuchFile,     // the application or address is not there
        fileReadUnknown,    // it is there but could not be opened
        fileWriteUnknown,   // the clipboard could not be written
        featureUnsupported, // keys cannot be sent here
        executableLoad,     // a script ended with a failure status
        userCancelled,      // a script ran past its time limit
        other,
    };

    WorkflowStepError(Code code) : m_code(code) {}
    explicit WorkflowStepError(FailureReason description)
        : m_code(Code::other), m_description(std::move(description))
    {}
    explicit WorkflowStepError(const QString& description) : WorkflowStepError(FailureReason(description)) {}

    Code code() const { return m_code; }
    FailureReason reason() const;
    // The Japanese form is the one the activity history keeps.
    QString errorDescription(AppLanguage language = AppLanguage::japanese) const
    {
        return reason().text(language);
    }

    bool operator==(const WorkflowStepError&) const = default;

private:
    Code m_code;
    FailureReason m_description;
};
