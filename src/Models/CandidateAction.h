#pragma once

#include "Models/ApplicationRelayRequest.h"
#include "Models/CalendarDraft.h"
#include "Models/ReminderDraft.h"
#include "Models/SnippetDraft.h"
#include "Models/WorkflowDefinition.h"

#include <QString>
#include <QUrl>

#include <variant>

// What choosing a launcher row does; the launcher performs it. One small struct per case.
namespace CandidateActions {
struct OpenApplication {
    QUrl url; // the application's location
};
struct OpenFile {
    QUrl url;
};
struct Reveal {
    QUrl url;
};
struct CopyText {
    QString text;
};
struct InsertText {
    QString text; // pasted into the application that was in front before the launcher
};
struct Google {
    QString text; // searched with the web engine chosen in the settings
};
struct AISearch {
    QString text; // asked of the AI service chosen in the settings
};
struct OpenWeb {
    QUrl url;
};
struct RelayToApplication {
    ApplicationRelayRequest request;
};
struct AppendToNotion {
    QString text;
};
struct CreateAppleNote {
    QString text;
};
struct CreateSnippet {
    SnippetDraft draft;
};
struct CreateReminder {
    ReminderDraft draft;
};
struct CreateCalendarEvent {
    CalendarDraft draft;
};
struct CreateWorkflow {
    WorkflowDefinition workflow;
};
struct RunWorkflow {
    WorkflowDefinition workflow;
    QString input;
};
struct QuitApplication {
    qint32 processID = 0;
    QString name;
    // The process as listed, so that a reused process id is never asked to quit.
    quint64 processStartTime = 0;
    QString executablePath;
};
struct ShowSettings {};
struct ClearClipboardHistory {};
struct None {};
} // namespace CandidateActions

using CandidateAction = std::variant<
    CandidateActions::OpenApplication, CandidateActions::OpenFile, CandidateActions::Reveal,
    CandidateActions::CopyText, CandidateActions::InsertText, CandidateActions::Google,
    CandidateActions::AISearch, CandidateActions::OpenWeb, CandidateActions::RelayToApplication,
    CandidateActions::AppendToNotion, CandidateActions::CreateAppleNote, CandidateActions::CreateSnippet,
    CandidateActions::CreateReminder, CandidateActions::CreateCalendarEvent, CandidateActions::CreateWorkflow,
    CandidateActions::RunWorkflow, CandidateActions::QuitApplication, CandidateActions::ShowSettings,
    CandidateActions::ClearClipboardHistory, CandidateActions::None>;
