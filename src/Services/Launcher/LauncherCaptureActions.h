#pragma once

#include "Models/AppLanguage.h"
#include "Models/FailureReason.h"
#include "Services/WorkflowExecutor.h"

#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class AppleNotesService;
class LauncherSideEffecting;
class NotionService;
struct AppleNotesError;

// The launcher's saves of text outside the program, once the user has confirmed them: a new note
// and a Notion capture, and the same two as built-in steps of commands. Results reach the user
// through the status line and, for notes, an alert.
class LauncherCaptureActions {
public:
    struct Report {
        std::function<void(const QString&)> status;
        std::function<void(bool)> working;
    };

    LauncherCaptureActions(AppSettings& settings, LauncherSideEffecting& sideEffects,
                           AppleNotesService& notes, NotionService& notion);

    void saveNote(const QString& text, const Report& report);
    // `report` may be called after this returns, when Notion answers.
    void captureToNotion(const QString& text, const Report& report);

    // Performs note and Notion steps; every other kind goes to `others`.
    WorkflowExecutor::BuiltInHandler builtInHandler(WorkflowExecutor::BuiltInHandler others);

    // Why a Notion step cannot be sent yet (no token stored, or no destination set); nothing when
    // both are there.
    static std::optional<FailureReason> notionSetupMissing(bool hasToken, const QString& targetIdentifier);

private:
    void reportNotesFailure(const AppleNotesError& error, const Report& report);

    AppSettings& m_settings;
    LauncherSideEffecting& m_sideEffects;
    AppleNotesService& m_notes;
    NotionService& m_notion;
};
