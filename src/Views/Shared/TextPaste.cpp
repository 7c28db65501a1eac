#include "Views/Shared/TextPaste.h"

#include "Core/TextShape.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace {

QString cutLines(const QString& text, qsizetype maximumLineLength)
{
    if (maximumLineLength <= 0) {
        return text;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = TextShape::cutToUnits(line, maximumLineLength);
    }
    return lines.join(QLatin1Char('\n'));
}

bool takesPaste(const QLineEdit& field)
{
    return field.isEnabled() && !field.isReadOnly();
}

// The filter that routes line edits' pastes through TextPaste::insert.
class LineEditPasteFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the application passes here: the kinds a paste comes by are told first.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || !takesPaste(*field)) {
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                TextPaste::insert(*field, TextPaste::clipboardText());
                event->accept();
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            return middleClick(*field, static_cast<QMouseEvent*>(event));
        case QEvent::Drop:
            return drop(*field, static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu:
            return contextMenu(*field, static_cast<QContextMenuEvent*>(event));
        default:
            return false;
        }
    }

private:
    static bool middleClick(QLineEdit& field, QMouseEvent* event)
    {
        if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) {
            return false;
        }
        // As the field itself does: the text goes in where the caret is, not over a selection.
        field.deselect();
        TextPaste::insert(field, TextPaste::clipboardText(QClipboard::Selection));
        event->accept();
        return true;
    }

    static bool drop(QLineEdit& field, QDropEvent* event)
    {
        const QMimeData* data = event->mimeData();
        // A drag inside the field itself moves its own text: the field does that.
        if (!data || !data->hasText() || event->source() == &field) {
            return false;
        }
        field.deselect();
        field.setCursorPosition(field.cursorPositionAt(event->position().toPoint()));
        TextPaste::insert(field, data->text());
        event->acceptProposedAction();
        field.setFocus(Qt::MouseFocusReason);
        return true;
    }

    // The menu's Paste: Qt names it in some versions; in others its text is the line edit's own
    // (translated) "&Paste", followed by the shortcut.
    static QAction* pasteAction(const QMenu& menu)
    {
        const QString title = QLineEdit::tr("&Paste");
        for (QAction* action : menu.actions()) {
            if (action->objectName() == QStringLiteral("edit-paste") ||
                (!action->isSeparator() && action->text().section(QLatin1Char('\t'), 0, 0) == title)) {
                return action;
            }
        }
        return nullptr;
    }

    // The field's own menu, with its Paste sent through the shared path.
    static bool contextMenu(QLineEdit& field, QContextMenuEvent* event)
    {
        if (field.contextMenuPolicy() != Qt::DefaultContextMenu) {
            return false;
        }
        QMenu* menu = field.createStandardContextMenu();
        if (!menu) {
            return false;
        }
        if (QAction* paste = pasteAction(*menu)) {
            QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
            paste->setEnabled(!TextPaste::clipboardText().isEmpty());
            QPointer<QLineEdit> target(&field);
            QObject::connect(paste, &QAction::triggered, menu, [target] {
                if (target) {
                    TextPaste::insert(*target, TextPaste::clipboardText());
                }
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }
};

} // namespace

namespace TextPaste {

QString shaped(const QString& text, const Shape& shape)
{
    const qsizetype room = std::max<qsizetype>(0, shape.maximumLength - shape.keptLength);
    if (text.isEmpty() || room == 0) {
        return {};
    }
    // Cut first, with a margin for what the shaping merges (CR LF becomes one unit): shaping a
    // text of megabytes would itself take a while.
    const qsizetype margin = shape.countsCharacters ? room * 8 + 64 : room * 2 + 2;
    const QString head = TextShape::cutToUnits(text, margin);
    const QString lines =
        shape.oneLine ? TextShape::oneLine(head) : cutLines(TextShape::lines(head), shape.maximumLineLength);
    return shape.countsCharacters ? TextShape::cutToCharacters(lines, room)
                                  : TextShape::cutToUnits(lines, room);
}

QString clipboardText(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection())) {
        return {};
    }
    // Asked for its text alone: with no owner on the X server the answer is simply empty.
    return clipboard->text(mode);
}

bool insert(QLineEdit& field, const QString& text)
{
    if (!takesPaste(field)) {
        return false;
    }
    Shape shape;
    shape.oneLine = true;
    shape.maximumLength = field.maxLength();
    shape.keptLength = field.text().size() - field.selectedText().size();
    const QString pasted = shaped(text, shape);
    if (pasted.isEmpty()) {
        return false;
    }
    field.insert(pasted);
    return true;
}

void installApplicationWide()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application ||
        application->findChild<QObject*>(QStringLiteral("text-paste-filter"), Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* filter = new LineEditPasteFilter(application);
    filter->setObjectName(QStringLiteral("text-paste-filter"));
    application->installEventFilter(filter);
}

} // namespace TextPaste
