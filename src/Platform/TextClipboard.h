#pragma once

#include "Platform/ClipboardTextReader.h"

#include <QString>

#include <functional>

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
    // How long a paste waits for its text to be fetched: programs fetch it within milliseconds,
    // and one that never does (it had nowhere to paste) holds the next key no longer than this.
    static constexpr int kPasteTakenBoundMilliseconds = 500;

    // Calls `taken`, once and later on the main thread, when another program has asked for the
    // text last written (it is pasting it: a program fetches the text from the clipboard only
    // after the paste key reached it, so a key sent before then may overtake the text), or after
    // `boundMilliseconds` when nobody asks. A clipboard that cannot tell calls it at once. A new
    // write or wait ends the one before it, which is then answered at once.
    virtual void whenTextTaken(int boundMilliseconds, std::function<void()> taken)
    {
        (void)boundMilliseconds;
        taken();
    }
    // The clipboard's current plain text; empty when it holds none.
    virtual QString text() const = 0;
    // Hands the clipboard's plain text to `done`, on the main thread, once it is here: another
    // program's text comes over without the caller waiting for it. The outcome tells a clipboard that
    // holds no text from a holder that did not hand its text over in time or went away meanwhile,
    // which the caller reports instead of going on with an empty text.
    virtual void readText(std::function<void(const ClipboardTextReader::Read&)> done)
    {
        done(heldText(text()));
    }

    // A text at hand, as a read: nothing when it is empty.
    static ClipboardTextReader::Read heldText(const QString& text)
    {
        return {text.isEmpty() ? ClipboardTextReader::Outcome::nothing : ClipboardTextReader::Outcome::text,
                text};
    }
};
