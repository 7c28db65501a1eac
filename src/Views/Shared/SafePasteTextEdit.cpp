#include "Views/Shared/SafePasteTextEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

SafePasteTextEdit::SafePasteTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void SafePasteTextEdit::paste()
{
    if (isReadOnly()) {
        return;
    }
    insertPasted(QGuiApplication::clipboard()->text());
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
    insertPlainText(pastedText(text));
    ensureCursorVisible();
}
