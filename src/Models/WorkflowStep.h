#pragma once

#include "Models/RawEnum.h"

#include <QString>

#include <array>

// One step of a command: what to do and one text value. Every value is text, whatever the kind
// (a wait is "1.2", a key combination "return"); many are templates in which "{query}" stands for
// the input text of the run.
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

    static std::array<Kind, 12> allKinds();
    // The kind's Japanese title; English callers translate it through AppLanguage.
    static QString title(Kind kind);

    bool operator==(const WorkflowStep&) const = default;
};

// The JSON name of each kind is its case name.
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

inline QString toRaw(WorkflowStep::Kind kind)
{
    return rawValueIn(kWorkflowStepKindRaw, kind);
}
template <> inline std::optional<WorkflowStep::Kind> fromRaw<WorkflowStep::Kind>(const QString& raw)
{
    return caseForRaw(kWorkflowStepKindRaw, raw);
}
