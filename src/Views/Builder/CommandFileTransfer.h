#pragma once

#include "Models/AppLanguage.h"
#include "Models/WorkflowDefinition.h"

#include <QString>

#include <functional>

class QToolButton;
class QWidget;
class WorkflowBuilderSession;
class WorkflowStore;

// One command shared as a ".quorlin-workflow.json" file: exporting the edited draft, and importing
// a file as a new command after the user has read every step it will take. The store validates and
// applies the shared-command rules; this holds the dialogs and the order of the steps.
class CommandFileTransfer {
public:
    static constexpr const char* fileSuffix = ".quorlin-workflow.json";

    struct Outcome {
        enum class Kind { imported, failed, cancelled, exported };
        Kind kind = Kind::cancelled;
        WorkflowDefinition imported; // for `imported`: the command as the store saved it
        QString message;             // for `failed`
    };

    // The three questions put to the user; each answers through its callback, at once (tests) or
    // once the user has chosen. An empty path cancels.
    struct Dialogs {
        std::function<void(const QString& proposedFileName, std::function<void(const QString& path)> chosen)>
            chooseSavePath;
        std::function<void(std::function<void(const QString& path)> chosen)> chooseOpenPath;
        // The review of a file about to be imported; true imports it.
        std::function<void(const QString& message, const QString& informative, const QString& fullText,
                           std::function<void(bool import)> answered)>
            confirmImport;
    };
    using Finished = std::function<void(const Outcome&)>;

    // Real file dialogs and the review dialog, boxes of `parent`'s window; an answer that comes
    // after `parent` is gone is dropped.
    static Dialogs widgetDialogs(QWidget* parent, AppLanguage language);

    // Each ends in `finished` once the user has answered (also when cancelled).
    static void exportCommand(const WorkflowDefinition& definition, const Dialogs& dialogs,
                              AppLanguage language, Finished finished);
    static void importCommand(WorkflowStore& store, const Dialogs& dialogs, AppLanguage language,
                              Finished finished);
    // Shows the outcome in the builder: an imported command opens in the editor.
    static void apply(const Outcome& outcome, WorkflowBuilderSession& session);

    // The header's "share" menu: export the shown draft (with its unsaved edits), import a file.
    static QToolButton* shareButton(WorkflowBuilderSession& session, std::function<Dialogs()> dialogs);

    // The review dialog itself, built but not run. Every text is shown as plain text, whatever
    // markup an imported name or value carries.
    static QWidget* makeReviewDialog(QWidget* parent, AppLanguage language, const QString& message,
                                     const QString& informative, const QString& fullText);
};
