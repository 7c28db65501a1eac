#include "Views/Shared/SafePasteTextEdit.h"

#include "Core/Graphemes.h"
#include "Views/Shared/TextPaste.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace {

// The last step of a paste's undo block. The document folds typing into the step before it only
// when that step inserted text too, so with this one last the paste's block stays shut.
class SafePasteUndoSeparator : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

SafePasteTextEdit::SafePasteTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void SafePasteTextEdit::paste()
{
    if (isReadOnly()) {
        return;
    }
    insertPasted(TextPaste::clipboardText());
}

void SafePasteTextEdit::setMaximumLength(qsizetype length, bool countsCharacters)
{
    m_maximumLength = length;
    m_countsCharacters = countsCharacters;
}

void SafePasteTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+V, Shift+Insert and the other keys of the platform's paste.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool SafePasteTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void SafePasteTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        insertPasted(source->text());
    }
}

void SafePasteTextEdit::insertPasted(const QString& text)
{
    if (text.isEmpty() || isReadOnly()) {
        return;
    }
    const QString all = toPlainText();
    const QString selected = textCursor().selectedText();
    TextPaste::Shape shape;
    shape.oneLine = m_singleLine;
    shape.maximumLength = m_maximumLength;
    shape.countsCharacters = m_countsCharacters;
    shape.keptLength = m_countsCharacters ? Graphemes::count(all) - Graphemes::count(selected)
                                          : all.size() - selected.size();
    shape.maximumLineLength = m_maximumLineLength;
    TextPaste::Cut cut = TextPaste::Cut::none;
    const QString pasted = TextPaste::shaped(text, shape, &cut);
    if (!pasted.isEmpty()) {
        // A block of its own: undone alone, as Qt's paste is, not with the typing before it. The
        // document still folds a typed insertion into an inserting block that ends just before it,
        // so the block ends with a step that does nothing: the typing after the paste is a step of
        // its own too.
        QTextCursor cursor = textCursor();
        pasteAboutToBeInserted(all.left(cursor.selectionStart()) + pasted + all.mid(cursor.selectionEnd()));
        cursor.beginEditBlock();
        insertPlainText(pasted);
        document()->appendUndoItem(new SafePasteUndoSeparator);
        cursor.endEditBlock();
        ensureCursorVisible();
    }
    TextPaste::tellCut(*this, cut);
}
