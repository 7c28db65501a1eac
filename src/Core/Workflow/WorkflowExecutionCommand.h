#pragma once

#include "Core/Workflow/WorkflowShortcut.h"
#include "Models/WorkflowStep.h"

#include <QString>
#include <QUrl>

#include <variant>

// One concrete operation of a command run, after the input has been put into the step's value.
namespace WorkflowExecutionOperation {

struct OpenURL {
    QUrl url; // http or https
    bool operator==(const OpenURL&) const = default;
};
struct OpenApplication {
    QUrl location; // a local file: the application's desktop entry
    bool operator==(const OpenApplication&) const = default;
};
struct CopyText {
    QString text;
    bool operator==(const CopyText&) const = default;
};
struct SendShortcut {
    WorkflowShortcut shortcut;
    bool operator==(const SendShortcut&) const = default;
};
struct Wait {
    double seconds = 0;
    bool operator==(const Wait&) const = default;
};
struct PasteText {
    QString text;
    bool operator==(const PasteText&) const = default;
};
// Text left on the clipboard for the user to paste by hand; only in the cut plan of a shared command.
struct CopyForManualPaste {
    QString text;
    bool operator==(const CopyForManualPaste&) const = default;
};
// Performed by the launcher: web search, note, Notion, reminder or event.
struct BuiltIn {
    WorkflowStep::Kind kind = WorkflowStep::Kind::googleSearch;
    QString text;
    bool operator==(const BuiltIn&) const = default;
};
struct RunApprovedScript {
    QString relativePath;
    QString query;
    bool operator==(const RunApprovedScript&) const = default;
};

} // namespace WorkflowExecutionOperation

using WorkflowExecutionCommand =
    std::variant<WorkflowExecutionOperation::OpenURL, WorkflowExecutionOperation::OpenApplication,
                 WorkflowExecutionOperation::CopyText, WorkflowExecutionOperation::SendShortcut,
                 WorkflowExecutionOperation::Wait, WorkflowExecutionOperation::PasteText,
                 WorkflowExecutionOperation::CopyForManualPaste, WorkflowExecutionOperation::BuiltIn,
                 WorkflowExecutionOperation::RunApprovedScript>;
