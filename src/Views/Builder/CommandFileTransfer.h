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

    // The three questions put to the user; tests answer them directly. An empty path cancels.
    struct Dialogs {
        std::function<QString(const QString& proposedFileName)> chooseSavePath;
        std::function<QString()> chooseOpenPath;
        // The review of a file about to be imported; true imports it.
        std::function<bool(const QString& message, const QString& informative, const QString& fullText)>
            confirmImport;
    };

    // Real file dialogs and the review dialog over `parent`.
    static Dialogs widgetDialogs(QWidget* parent, AppLanguage language);

    static Outcome exportCommand(const WorkflowDefinition& definition, const Dialogs& dialogs,
                                 AppLanguage language);
    static Outcome importCommand(WorkflowStore& store, const Dialogs& dialogs, AppLanguage language);
    // Shows the outcome in the builder: an imported command opens in the editor.
    static void apply(const Outcome& outcome, WorkflowBuilderSession& session);

    // The header's "share" menu: export the shown draft (with its unsaved edits), import a file.
    static QToolButton* shareButton(WorkflowBuilderSession& session, std::function<Dialogs()> dialogs);

    // The review dialog itself, built but not run. Every text is shown as plain text, whatever
    // markup an imported name or value carries.
    static QWidget* makeReviewDialog(QWidget* parent, AppLanguage language, const QString& message,
                                     const QString& informative, const QString& fullText);
};
