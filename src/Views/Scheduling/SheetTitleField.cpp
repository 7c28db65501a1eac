#include "Views/Scheduling/SheetTitleField.h"

#include "Core/TextShape.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {
bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
} // namespace

SheetTitleField::SheetTitleField(QWidget* parent) : SafePasteTextEdit(parent)
{
    setTabChangesFocus(true);
    setSingleLine(true);
    setMaximumLength(kMaximumLength, true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    connect(this, &QPlainTextEdit::textChanged, this, &SheetTitleField::updateHeight);
    connect(this, &SafePasteTextEdit::textAltered, this, [this] {
        if (!m_settingText) {
            emit textEdited(toPlainText());
        }
    });
    updateHeight();
}

void SheetTitleField::setText(const QString& text)
{
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    moveCursor(QTextCursor::End);
    updateHeight();
}

int SheetTitleField::lineCount() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return std::max(1, lines);
}

int SheetTitleField::visibleLineCount() const
{
    return std::clamp(lineCount(), 1, kMaximumLines);
}

bool SheetTitleField::event(QEvent* event)
{
    // The text control claims Return before shortcuts see it; hand it to the sheet's Return shortcut
    // unless a composition is open, when the input method confirms with it.
    if (event->type() == QEvent::ShortcutOverride && isReturn(static_cast<QKeyEvent*>(event))) {
        if (m_composing) {
            event->accept();
        } else {
            event->ignore();
        }
        return true;
    }
    return QPlainTextEdit::event(event);
}

void SheetTitleField::keyPressEvent(QKeyEvent* event)
{
    // A Return the shortcut did not take (Shift+Return, keypad Enter, an invalid draft's save being
    // off, or one sent during composition) must not break the title into lines.
    if (isReturn(event)) {
        event->accept();
        return;
    }
    SafePasteTextEdit::keyPressEvent(event);
}

void SheetTitleField::inputMethodEvent(QInputMethodEvent* event)
{
    m_composing = !event->preeditString().isEmpty();
    // A title is one paragraph: what an input method commits is one line too.
    const QString commit = TextShape::oneLine(event->commitString());
    if (commit != event->commitString()) {
        QInputMethodEvent cleaned(event->preeditString(), event->attributes());
        cleaned.setCommitString(commit, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cleaned);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void SheetTitleField::focusOutEvent(QFocusEvent* event)
{
    // Leaving the field ends any composition (the input method is reset), so Return saves again later.
    m_composing = false;
    QPlainTextEdit::focusOutEvent(event);
}

void SheetTitleField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width rewraps the text.
    updateHeight();
}

void SheetTitleField::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateHeight();
    }
}

void SheetTitleField::updateHeight()
{
    const int lines = lineCount();
    const int shown = std::clamp(lines, 1, kMaximumLines);
    // Everything around the text: frame, style-sheet padding and viewport margins.
    const int chrome = std::max(0, height() - viewport()->height());
    const int wanted =
        chrome + shown * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 2;
    setVerticalScrollBarPolicy(lines > kMaximumLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (height() != wanted) {
        setFixedHeight(wanted);
    }
}
