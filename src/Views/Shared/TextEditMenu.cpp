#include "Views/Shared/TextEditMenu.h"

#include "Models/InterfaceText.h"
#include "Views/Shared/SafePasteTextEdit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <functional>

namespace {

QAction* addAction(QMenu& menu, const QString& title, QKeySequence::StandardKey key, bool enabled,
                   std::function<void()> act)
{
    QAction* action = menu.addAction(title);
    // Shown for the reader; the field handles the keys itself, so the menu's copy never fires.
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu, std::move(act));
    return action;
}

} // namespace

namespace TextEditMenu {

QMenu* create(SafePasteTextEdit& field, AppLanguage language, QWidget* parent)
{
    auto* menu = new QMenu(parent ? parent : &field);
    menu->setObjectName(QStringLiteral("text-edit-menu"));
    QPointer<SafePasteTextEdit> target(&field);
    const bool editable = !field.isReadOnly();
    const bool selected = field.textCursor().hasSelection();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = editable && clipboard && clipboard->hasText();
    addAction(*menu, language.text(UiText::editUndo), QKeySequence::Undo,
              editable && field.document()->isUndoAvailable(), [target] {
                  if (target) {
                      target->undo();
                  }
              });
    menu->addSeparator();
    addAction(*menu, language.text(UiText::editCut), QKeySequence::Cut, editable && selected, [target] {
        if (target) {
            target->cut();
        }
    });
    addAction(*menu, language.text(UiText::editCopy), QKeySequence::Copy, selected, [target] {
        if (target) {
            target->copy();
        }
    });
    addAction(*menu, language.text(UiText::editPaste), QKeySequence::Paste, canPaste, [target] {
        if (target) {
            target->paste();
        }
    });
    menu->addSeparator();
    addAction(*menu, language.text(UiText::editSelectAll), QKeySequence::SelectAll,
              !field.document()->isEmpty(), [target] {
                  if (target) {
                      target->selectAll();
                  }
              });
    return menu;
}

} // namespace TextEditMenu
