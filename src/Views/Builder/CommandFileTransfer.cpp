/*
 * Writes a command to a file and reads one back, with the user's choices supplied by a set of
 * dialog functions. Nothing here waits: each step hands the next one on as a callback, and the
 * result arrives as an Outcome through finished, an Outcome left at its defaults meaning the user
 * gave up. An import goes through reading, preview and the user's consent before the store is
 * changed. apply() turns an Outcome into the session's messages and selection, and shareButton()
 * ties all of it to a menu.
 */
#include "Views/Builder/CommandFileTransfer.h"

#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/SharedCommandPolicy.h"
#include "Core/TextShape.h"
#include "Models/TextTable.h"
#include "Platform/DataFile.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/WindowModalBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum class TransferText {
    share,
    exportSelected,
    importFromFile,
    exportTitle,
    importTitle,
    fileFilter,
    reviewMessage,
    reviewNote,
    importButton,
    cancelButton,
    exported,
    imported,
};

// Each key has its row here, Japanese first and then English. A new key needs both texts, and %1
// marks the place of the first argument.
constexpr TextEntry<TransferText> kTransferTexts[] = {
    {TransferText::share, "共有", "Share"},
    {TransferText::exportSelected, "選択中を書き出す", "Export Selected"},
    {TransferText::importFromFile, "ファイルから読み込む", "Import from File"},
    {TransferText::exportTitle, "コマンドを書き出す", "Export Command"},
    {TransferText::importTitle, "コマンドを読み込む", "Import Command"},
    {TransferText::fileFilter, "コマンドファイル (*.json)", "Command files (*.json)"},
    {TransferText::reviewMessage, "このコマンドを読み込みますか？", "Import this command?"},
    {TransferText::reviewNote, "読み込んだあと、初めて実行するときにもう一度確認します。",
     "Quorlin asks again before the first run."},
    {TransferText::importButton, "読み込む", "Import"},
    {TransferText::cancelButton, "キャンセル", "Cancel"},
    {TransferText::exported, "コマンドを書き出しました", "Exported the command"},
    {TransferText::imported, "「%1」を読み込みました", "Imported “%1”"},
};

QString transferText(TransferText key, AppLanguage language, const QStringList& arguments = {})
{
    return tableText(kTransferTexts, key, language, arguments);
}

// Leaves the command empty; apply() reads only the message of a failed outcome.
CommandFileTransfer::Outcome failed(const QString& message)
{
    return {CommandFileTransfer::Outcome::Kind::failed, {}, message};
}

// How much of a command's name a one-line message quotes.
constexpr qsizetype kMessageNameLength = 80;

// Plain text matters here: the review shows words taken from a file, and markup in them has to
// appear as characters. They can be selected with the mouse for copying.
QLabel* selectableLabel(const QString& content)
{
    auto* label = new QLabel(content);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The command is turned into bytes before the dialog opens, and the callback keeps its own copy of
// them. The definition therefore need not outlive this call, and edits made while the dialog is
// open don't reach the file.
void CommandFileTransfer::exportCommand(const WorkflowDefinition& definition, const Dialogs& dialogs,
                                        AppLanguage language, Finished finished)
{
    // An invalid draft fails before the user is asked where to put it.
    const auto data = WorkflowStore::exportData(definition);
    if (const auto* error = std::get_if<WorkflowStoreError>(&data)) {
        finished(failed(error->errorDescription(language)));
        return;
    }
    // A missing dialog function counts as the user giving up.
    if (!dialogs.chooseSavePath) {
        finished({});
        return;
    }
    // The name goes through safeFileName() since a command may be called something that can't be a
    // file name; it is only a proposal, which the user may change.
    dialogs.chooseSavePath(WorkflowBuilderFormatting::safeFileName(definition.name) +
                               QString::fromLatin1(fileSuffix),
                           [bytes = std::get<QByteArray>(data), finished](const QString& path) {
                               // An empty path is how the dialogs report that no file was chosen.
                               if (path.isEmpty()) {
                                   finished({});
                                   return;
                               }
                               QString error;
                               // The write's own error text is passed on as it is, while the
                               // store's errors are worded in the chosen language.
                               if (!DataFile(path).write(bytes, &error)) {
                                   finished(failed(error));
                                   return;
                               }
                               finished({Outcome::Kind::exported, {}, {}});
                           });
}

// The store is held by reference through two dialogs, so it has to outlive their answers. The
// confirm function is copied out of dialogs instead, because the caller may pass a temporary, as
// shareButton() does, that is gone before a file is chosen.
void CommandFileTransfer::importCommand(WorkflowStore& store, const Dialogs& dialogs, AppLanguage language,
                                        Finished finished)
{
    if (!dialogs.chooseOpenPath) {
        finished({});
        return;
    }
    dialogs.chooseOpenPath(
        [&store, confirmImport = dialogs.confirmImport, language, finished](const QString& path) {
            if (path.isEmpty()) {
                finished({});
                return;
            }
            // Read once, capped: the bytes reviewed are the bytes stored.
            const auto bytes = WorkflowStore::readSharedFile(path);
            if (const auto* error = std::get_if<WorkflowStoreError>(&bytes)) {
                finished(failed(error->errorDescription(language)));
                return;
            }
            // Done before asking, so a file the store can't accept ends in an error message and
            // not in a question to the user.
            const auto preview = store.previewImport(std::get<QByteArray>(bytes));
            if (const auto* error = std::get_if<WorkflowStoreError>(&preview)) {
                finished(failed(error->errorDescription(language)));
                return;
            }
            // With no way to ask, the import ends here as given up: nothing is stored without a
            // yes.
            if (!confirmImport) {
                finished({});
                return;
            }
            const SharedCommandPolicy::Review review =
                SharedCommandPolicy::review(std::get<WorkflowDefinition>(preview), language);
            const QString informative =
                review.summary + QStringLiteral("\n\n") + transferText(TransferText::reviewNote, language);
            confirmImport(transferText(TransferText::reviewMessage, language), informative, review.fullText,
                          [&store, data = std::get<QByteArray>(bytes), language, finished](bool import) {
                              if (!import) {
                                  finished({});
                                  return;
                              }
                              // Can still fail although the preview passed, so the result is
                              // checked again. The definition reported is the stored one, not the
                              // preview, since apply() selects the command by its id.
                              const auto stored = store.importWorkflow(data);
                              if (const auto* error = std::get_if<WorkflowStoreError>(&stored)) {
                                  finished(failed(error->errorDescription(language)));
                                  return;
                              }
                              finished({Outcome::Kind::imported, std::get<WorkflowDefinition>(stored), {}});
                          });
        });
}

// showMessages() gets the notice first and the error second; the one that doesn't apply is left
// empty. Giving up changes nothing, not even a message already on show.
void CommandFileTransfer::apply(const Outcome& outcome, WorkflowBuilderSession& session)
{
    switch (outcome.kind) {
    case Outcome::Kind::cancelled:
        return;
    case Outcome::Kind::exported:
        session.showMessages(transferText(TransferText::exported, session.language()), {});
        return;
    case Outcome::Kind::failed:
        session.showMessages({}, outcome.message);
        return;
    case Outcome::Kind::imported:
        // The imported command is opened first, then the notice is set, so that the message is the
        // last thing the session is told.
        session.selectWorkflow(outcome.imported.id);
        session.showMessages(transferText(TransferText::imported, session.language(),
                                          {TextShape::abridged(outcome.imported.name, kMessageNameLength)}),
                             {});
        return;
    }
}

// Only builds the dialog; the caller opens it and reads the answer from its result. The short
// message and summary stand on top, with the full text below in a scrolling view.
QWidget* CommandFileTransfer::makeReviewDialog(QWidget* parent, AppLanguage language, const QString& message,
                                               const QString& informative, const QString& fullText)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(transferText(TransferText::importTitle, language));
    auto* column = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto* texts = new QVBoxLayout;
    QLabel* title = selectableLabel(message);
    title->setObjectName(QStringLiteral("reviewMessage"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    QLabel* detail = selectableLabel(informative);
    detail->setObjectName(QStringLiteral("reviewSummary"));
    texts->addWidget(detail);
    top->addLayout(texts, 1);
    column->addLayout(top);
    // Whole, but a line of megabytes (a one-line description) is shown in lines of a length the
    // text engine wraps at once.
    auto* full = new QPlainTextEdit(TextShape::brokenLines(fullText, TextShape::kViewerLineLength));
    full->setObjectName(QStringLiteral("reviewFullText"));
    full->setReadOnly(true);
    // A fixed size keeps the dialog the same however long the text is; the rest is reached by
    // scrolling.
    full->setFixedSize(460, 240);
    column->addWidget(full, 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox;
    QPushButton* import =
        buttons->addButton(transferText(TransferText::importButton, language), QDialogButtonBox::AcceptRole);
    buttons->addButton(transferText(TransferText::cancelButton, language), QDialogButtonBox::RejectRole);
    import->setDefault(true);
    // The answer travels as the dialog's result code: Accepted for import, Rejected for cancel.
    // Closing the window also rejects, so it counts as a no.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    return dialog;
}

// The functions returned keep the bare parent pointer, so they may be called only while that
// widget exists. Each one opens its dialog and returns; the answer comes later through the
// callback it was given.
CommandFileTransfer::Dialogs CommandFileTransfer::widgetDialogs(QWidget* parent, AppLanguage language)
{
    Dialogs dialogs;
    // Folds a cancelled dialog and an accepted one without a selection into the same empty string,
    // which both transfers take as giving up.
    const auto pathOf = [](QFileDialog* dialog, int result) {
        return result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()
                   ? dialog->selectedFiles().first()
                   : QString();
    };
    dialogs.chooseSavePath = [parent, language, pathOf](const QString& proposed,
                                                        std::function<void(const QString&)> chosen) {
        auto* dialog = new QFileDialog(parent, transferText(TransferText::exportTitle, language),
                                       QDir::homePath(), transferText(TransferText::fileFilter, language));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile allows a name that doesn't exist yet, as a new export needs; the open dialog
        // below asks for an existing file.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(proposed);
        // The callback is moved into the handler because this function has returned by the time
        // the user answers.
        WindowModalBox::open(dialog, parent, [dialog, pathOf, chosen = std::move(chosen)](int result) {
            chosen(pathOf(dialog, result));
        });
    };
    dialogs.chooseOpenPath = [parent, language, pathOf](std::function<void(const QString&)> chosen) {
        auto* dialog = new QFileDialog(parent, transferText(TransferText::importTitle, language),
                                       QDir::homePath(), transferText(TransferText::fileFilter, language));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        WindowModalBox::open(dialog, parent, [dialog, pathOf, chosen = std::move(chosen)](int result) {
            chosen(pathOf(dialog, result));
        });
    };
    dialogs.confirmImport = [parent, language](const QString& message, const QString& informative,
                                               const QString& fullText, std::function<void(bool)> answered) {
        // The cast relies on makeReviewDialog() creating a QDialog behind its QWidget return type;
        // change the two together.
        auto* dialog =
            static_cast<QDialog*>(makeReviewDialog(parent, language, message, informative, fullText));
        WindowModalBox::open(dialog, parent, [answered = std::move(answered)](int result) {
            answered(result == QDialog::Accepted);
        });
    };
    return dialogs;
}

// dialogs is a factory, called anew for each transfer and not when the button is made. The menu's
// handlers use the session by reference, so the button must not outlive it. The button's language
// is fixed at creation; a change of language needs a new button.
QToolButton* CommandFileTransfer::shareButton(WorkflowBuilderSession& session,
                                              std::function<Dialogs()> dialogs)
{
    const AppLanguage language = session.language();
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("builderShare"));
    button->setText(transferText(TransferText::share, language));
    button->setIcon(SymbolIcons::icon(QStringLiteral("square.and.arrow.up.on.square")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    QAction* exportAction = menu->addAction(SymbolIcons::icon(QStringLiteral("square.and.arrow.up")),
                                            transferText(TransferText::exportSelected, language));
    exportAction->setObjectName(QStringLiteral("exportSelected"));
    // Nothing to write out until a command is open.
    const auto offerExport = [&session, exportAction] {
        exportAction->setEnabled(session.draft().has_value());
    };
    offerExport();
    // The action is the context of the connection, so the update stops when the action is deleted
    // with its menu.
    QObject::connect(&session, &WorkflowBuilderSession::draftChanged, exportAction, offerExport);
    QAction* importAction = menu->addAction(SymbolIcons::icon(QStringLiteral("square.and.arrow.down")),
                                            transferText(TransferText::importFromFile, language));
    importAction->setObjectName(QStringLiteral("importFromFile"));
    // The outcome is shown only while the builder that asked is still there.
    const auto showIn = [guard = QPointer<WorkflowBuilderSession>(&session)](const Outcome& outcome) {
        if (guard) {
            apply(outcome, *guard);
        }
    };
    QObject::connect(exportAction, &QAction::triggered, button, [&session, dialogs, language, showIn] {
        // Looked up again at the click, because the optional must hold a draft before its
        // definition is taken.
        if (session.draft()) {
            exportCommand(session.draft()->definition(), dialogs(), language, showIn);
        }
    });
    QObject::connect(importAction, &QAction::triggered, button, [&session, dialogs, language, showIn] {
        // Needs no open draft, unlike the export: the command comes from the file and goes to the
        // session's store.
        importCommand(session.store(), dialogs(), language, showIn);
    });
    button->setMenu(menu);
    return button;
}
