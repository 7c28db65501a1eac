#pragma once

#include "Models/RawEnum.h"

#include <QString>

// One step of a user command: its kind and one text value (a template, a path, a key
// combination or a number of seconds, depending on the kind).
struct WorkflowStep {
    enum class Kind {
        openURL,
        openApplication,
        copyText,
        keyboardShortcut,
        wait,
        pasteText,
        googleSearch,
        saveAppleNote,
        saveToNotion,
        createReminder,
        createCalendarEvent,
        runApprovedScript,
    };

    Kind kind = Kind::openURL;
    QString value;

    bool operator==(const WorkflowStep&) const = default;
};

inline constexpr RawTable<WorkflowStep::Kind, 12> kWorkflowStepKindRaw{{
    {WorkflowStep::Kind::openURL, "openURL"},
    {WorkflowStep::Kind::openApplication, "openApplication"},
    {WorkflowStep::Kind::copyText, "copyText"},
    {WorkflowStep::Kind::keyboardShortcut, "keyboardShortcut"},
    {WorkflowStep::Kind::wait, "wait"},
    {WorkflowStep::Kind::pasteText, "pasteText"},
    {WorkflowStep::Kind::googleSearch, "googleSearch"},
    {WorkflowStep::Kind::saveAppleNote, "saveAppleNote"},
    {WorkflowStep::Kind::saveToNotion, "saveToNotion"},
    {WorkflowStep::Kind::createReminder, "createReminder"},
    {WorkflowStep::Kind::createCalendarEvent, "createCalendarEvent"},
    {WorkflowStep::Kind::runApprovedScript, "runApprovedScript"},
}};

inline QString toRaw(WorkflowStep::Kind kind) { return rawValueIn(kWorkflowStepKindRaw, kind); }
template <>
inline std::optional<WorkflowStep::Kind> fromRaw<WorkflowStep::Kind>(const QString& raw)
{
    return caseForRaw(kWorkflowStepKindRaw, raw);
}
