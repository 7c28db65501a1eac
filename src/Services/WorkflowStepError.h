#pragma once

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
    explicit WorkflowStepError(QString description)
        : m_code(Code::other), m_description(std::move(description))
    {}

    Code code() const { return m_code; }
    QString errorDescription() const;

    bool operator==(const WorkflowStepError&) const = default;

private:
    Code m_code;
    QString m_description;
};
