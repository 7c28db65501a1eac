#pragma once

#include "Views/Shared/SafePasteTextEdit.h"

// The title field of the editor sheets: one paragraph that wraps, growing from one line to four with
// its text and scrolling beyond. Return is left to the sheet (it saves a valid draft) instead of
// breaking the line; pasted line breaks (and other control characters) become spaces. While an input method
// is composing, Return belongs to the composition and never reaches the sheet.
class SheetTitleField : public SafePasteTextEdit {
    Q_OBJECT

public:
    static constexpr int kMaximumLines = 4;
    // A title longer than this is cut where it is pasted.
    static constexpr qsizetype kMaximumLength = 5000;

    explicit SheetTitleField(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    // Lines the text takes at the current width (wrapped lines count).
    int lineCount() const;
    // Lines shown without scrolling: the line count, from one up to four.
    int visibleLineCount() const;
    bool isComposing() const { return m_composing; }

signals:
    // The user changed the text (not emitted by setText).
    void textEdited(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateHeight();

    bool m_composing = false;
    bool m_settingText = false;
};
