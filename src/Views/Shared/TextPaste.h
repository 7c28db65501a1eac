#pragma once

#include <QClipboard>
#include <QString>

class QLineEdit;

// The one path pasted and dropped text takes into every editable field of the program.
//
// Text that arrives from the clipboard or a drop is shaped for the field before it goes in: a
// one-line field takes one line (line breaks, tabs and other control characters become spaces), a
// multi-line field keeps its lines but no other control characters, and a text longer than the
// field can still hold is cut to what it holds. Nothing pasted (no clipboard owner, an empty
// clipboard) changes nothing: a selection stays as it was.
//
// Multi-line fields are SafePasteTextEdit, which calls `shaped` itself. Line edits are Qt's own, so
// an application-wide filter takes their paste keys, the Paste of their context menu, a middle
// click and a drop, and sends each through `insert`.
namespace TextPaste {

struct Shape {
    bool oneLine = true;
    // Most the field holds, in UTF-16 units (counted in user-perceived characters when
    // `countsCharacters`), and what it holds now outside the selection the paste replaces.
    qsizetype maximumLength = 0;
    qsizetype keptLength = 0;
    bool countsCharacters = false;
    // Multi-line fields only: the longest line the field takes (0: any).
    qsizetype maximumLineLength = 0;
};

// The text to insert; empty when nothing should change.
QString shaped(const QString& text, const Shape& shape);

// The clipboard's text, or nothing when nobody owns the clipboard.
QString clipboardText(QClipboard::Mode mode = QClipboard::Clipboard);

// Pastes `text` into the line edit over its selection; false (and nothing changed) when the
// shaped text is empty or the field is read-only.
bool insert(QLineEdit& field, const QString& text);

// Sends every line edit's paste through `insert`. Idempotent; needs the QApplication.
void installApplicationWide();

} // namespace TextPaste
