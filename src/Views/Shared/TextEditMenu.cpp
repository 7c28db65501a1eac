/*
 * Builds the context menus of text fields as plain QMenu objects that the caller shows. A create
 * overload first reads what its field allows into a set of flags and wraps the field's operations
 * in callbacks; one shared builder then turns both into actions. The flags are read once, while
 * the menu is being built, so a menu kept for later would show stale entries. A spin box borrows
 * the entries of the line edit inside it and adds its two step actions.
 */
#include "Views/Shared/TextEditMenu.h"

#include "Models/InterfaceText.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <functional>

namespace {

// What a field allows now, and what each entry does to it.
struct TextEditMenuField {
    // Gates Undo, Cut and Paste together; Copy and Select All stay open to a read-only field.
    bool editable = false;
    bool canUndo = false;
    bool canCopy = false; // a selection that may be shown (not a password's)
    bool hasText = false;
    std::function<void()> undo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> selectAll;
};

void addTextEditAction(QMenu& menu, const char* name, const QString& title, QKeySequence::StandardKey key,
                       bool enabled, std::function<void()> act)
{
    QAction* action = menu.addAction(title);
    action->setObjectName(QLatin1String(name));
    // Shown for the reader; the field handles the keys itself, so the menu's copy never fires.
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(enabled);
    // The menu is the context object, so the connection ends with it.
    QObject::connect(action, &QAction::triggered, &menu, std::move(act));
}

// Takes the field description by value because its callbacks are moved out into the actions. The
// parent owns the menu, which lasts as long as the parent unless it is deleted on closing.
QMenu* textEditMenu(TextEditMenuField field, AppLanguage language, QWidget& parent)
{
    auto* menu = new QMenu(&parent);
    menu->setObjectName(QStringLiteral("text-edit-menu"));
    // The clipboard is asked about only for an editable field, as the && stops first otherwise.
    const bool canPaste = field.editable && TextPaste::canPaste(ClipboardTextReader::Selection::clipboard);
    addTextEditAction(*menu, "edit-undo", language.text(UiText::editUndo), QKeySequence::Undo,
                      field.editable && field.canUndo, std::move(field.undo));
    menu->addSeparator();
    addTextEditAction(*menu, "edit-cut", language.text(UiText::editCut), QKeySequence::Cut,
                      field.editable && field.canCopy, std::move(field.cut));
    addTextEditAction(*menu, "edit-copy", language.text(UiText::editCopy), QKeySequence::Copy, field.canCopy,
                      std::move(field.copy));
    addTextEditAction(*menu, "edit-paste", language.text(UiText::editPaste), QKeySequence::Paste, canPaste,
                      std::move(field.paste));
    menu->addSeparator();
    addTextEditAction(*menu, "select-all", language.text(UiText::editSelectAll), QKeySequence::SelectAll,
                      field.hasText, std::move(field.selectAll));
    return menu;
}

// Calls `act` on the field while it is still there.
template <typename Field> std::function<void()> onTextEditField(Field& field, void (*act)(Field&))
{
    // The menu may hang on another parent and outlive the field, so a QPointer is captured: once
    // the field is gone it reads null and the entry does nothing.
    return [target = QPointer<Field>(&field), act] {
        if (target) {
            act(*target);
        }
    };
}

TextEditMenuField lineEditMenuField(QLineEdit& field)
{
    TextEditMenuField allows;
    allows.editable = field.isEnabled() && !field.isReadOnly();
    allows.canUndo = field.isUndoAvailable();
    // With a password selected this is false, which disables both Copy and Cut, while hasText
    // still allows Select All.
    allows.canCopy = field.hasSelectedText() && field.echoMode() == QLineEdit::Normal;
    allows.hasText = !field.text().isEmpty();
    // Naming the template argument lets the captureless lambda convert to the plain function
    // pointer; deduction would fail on it.
    allows.undo = onTextEditField<QLineEdit>(field, [](QLineEdit& edit) { edit.undo(); });
    allows.cut = onTextEditField<QLineEdit>(field, [](QLineEdit& edit) { edit.cut(); });
    allows.copy = onTextEditField<QLineEdit>(field, [](QLineEdit& edit) { edit.copy(); });
    // Goes through TextPaste, since QLineEdit's own paste would fetch the clipboard text on the
    // main thread.
    allows.paste = onTextEditField<QLineEdit>(field, [](QLineEdit& edit) { TextPaste::paste(edit); });
    allows.selectAll = onTextEditField<QLineEdit>(field, [](QLineEdit& edit) { edit.selectAll(); });
    return allows;
}

// Which way a spin box may step now: the spin box alone knows (a date edit by its section).
class TextEditMenuSpinBoxSteps : public QAbstractSpinBox {
public:
    // stepEnabled is protected. Named through this subclass, which must not override it, it yields
    // a pointer to the base's member that fits any box, and the virtual call still reaches the
    // box's real class.
    static StepEnabled of(const QAbstractSpinBox& box)
    {
        return (box.*(&TextEditMenuSpinBoxSteps::stepEnabled))();
    }
};

} // namespace

namespace TextEditMenu {

QMenu* create(SafePasteTextEdit& field, AppLanguage language, QWidget* parent)
{
    TextEditMenuField allows;
    allows.editable = !field.isReadOnly();
    allows.canUndo = field.document()->isUndoAvailable();
    allows.canCopy = field.textCursor().hasSelection();
    allows.hasText = !field.document()->isEmpty();
    allows.undo = onTextEditField<SafePasteTextEdit>(field, [](SafePasteTextEdit& edit) { edit.undo(); });
    allows.cut = onTextEditField<SafePasteTextEdit>(field, [](SafePasteTextEdit& edit) { edit.cut(); });
    allows.copy = onTextEditField<SafePasteTextEdit>(field, [](SafePasteTextEdit& edit) { edit.copy(); });
    allows.paste = onTextEditField<SafePasteTextEdit>(field, [](SafePasteTextEdit& edit) { edit.paste(); });
    allows.selectAll =
        onTextEditField<SafePasteTextEdit>(field, [](SafePasteTextEdit& edit) { edit.selectAll(); });
    // Without a parent the menu belongs to the field itself.
    return textEditMenu(std::move(allows), language, parent ? *parent : field);
}

QMenu* create(QLineEdit& field, AppLanguage language, QWidget* parent)
{
    return textEditMenu(lineEditMenuField(field), language, parent ? *parent : field);
}

QMenu* create(QAbstractSpinBox& box, AppLanguage language)
{
    // A read-only or disabled box's line edit is so too.
    auto* field = box.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    // With no line edit every flag stays false, so the entries are disabled and their empty
    // callbacks are not called.
    TextEditMenuField allows = field ? lineEditMenuField(*field) : TextEditMenuField();
    // The value alone, not the words around it.
    allows.selectAll = [target = QPointer<QAbstractSpinBox>(&box)] {
        if (target) {
            target->selectAll();
        }
    };
    QMenu* menu = textEditMenu(std::move(allows), language, box);
    menu->addSeparator();
    // A box at 10 with a maximum of 10 and no wrapping lacks StepUpEnabled, so Step Up is greyed
    // while Step Down stays open.
    const QAbstractSpinBox::StepEnabled steps = TextEditMenuSpinBoxSteps::of(box);
    // The box is the receiver, so Qt drops the connection with it and no QPointer is needed.
    QAction* up = menu->addAction(language.text(UiText::editStepUp), &box, &QAbstractSpinBox::stepUp);
    up->setObjectName(QStringLiteral("step-up"));
    up->setEnabled(steps.testFlag(QAbstractSpinBox::StepUpEnabled));
    QAction* down = menu->addAction(language.text(UiText::editStepDown), &box, &QAbstractSpinBox::stepDown);
    down->setObjectName(QStringLiteral("step-down"));
    down->setEnabled(steps.testFlag(QAbstractSpinBox::StepDownEnabled));
    return menu;
}

} // namespace TextEditMenu
