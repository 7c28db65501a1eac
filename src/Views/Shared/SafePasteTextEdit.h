#pragma once

#include <QPlainTextEdit>

// The program's editable multi-line text field. Every way text is pasted or dropped into it (Ctrl+V,
// Shift+Insert, the context menu's Paste, a middle click, a drop) inserts plain text through one path.
//
// Qt 6.4's own paste hands the clipboard's mime object to the text control, which reads the first of
// its formats without looking whether there is one. With no clipboard owner on the X server that
// object has no formats at all, and the program ends with SIGSEGV. Here the keys read the clipboard's
// text instead, and the mime objects that still arrive (menu, middle click, drop) are only asked for
// their text, which an empty one answers with nothing.
class SafePasteTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SafePasteTextEdit(QWidget* parent = nullptr);

public slots:
    // Pastes the clipboard's plain text at the caret; nothing when there is none or the field is
    // read-only. Hides the editor's own paste (which takes the unsafe path above).
    void paste();

protected:
    // The text a paste or a drop inserts, made from the text it brings. A field with rules of its
    // own (a title is one paragraph) reshapes it here.
    virtual QString pastedText(const QString& text) const { return text; }

    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void insertPasted(const QString& text);
};
