#pragma once

#include <QString>

// The system clipboard, for text only.
class TextClipboard {
public:
    virtual ~TextClipboard() = default;

    // Replaces the clipboard with plain text. True when the clipboard now holds it.
    virtual bool writeText(const QString& text) = 0;
    // Replaces the clipboard with plain text marked transient and concealed, so that clipboard
    // history tools do not record it (used for text pasted on the user's behalf).
    // True when the clipboard now holds it.
    virtual bool writeConcealedText(const QString& text) = 0;
    // The clipboard's current plain text; empty when it holds none.
    virtual QString text() const = 0;
};
