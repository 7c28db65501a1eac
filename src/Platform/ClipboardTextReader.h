#pragma once

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <memory>

// Reads the text another program holds on the clipboard, on the thread that asks. The toolkit's own
// clipboard reads on the main thread and holds it while a long text comes over from its owner (a few
// megabytes take tens of milliseconds), or for seconds when the owner does not answer; this one lets
// a worker wait instead.
class ClipboardTextReader {
public:
    enum class Selection {
        clipboard, // what Ctrl+C copied
        primary,   // what is selected, pasted with a middle click
        drag,      // what another program's drag is dropping, asked for before the drop is answered
        // the addresses of the files another program's drag is dropping (a URI list, one a line),
        // asked for as drag is
        draggedFiles,
    };

    // What became of a read: the caller tells the user why nothing went in, or that some of the
    // text could not be read.
    enum class Outcome {
        text,                    // the owner's whole text
        textWithUnreadableBytes, // the whole text, some bytes of which were no text (now U+FFFD)
        nothing,                 // nobody owns it, or the owner holds no text (nothing to paste)
        noAnswer,                // the owner did not hand its text over in time
        ownerGone,               // the owner went away before its text was all over
    };

    struct Read {
        Outcome outcome = Outcome::nothing;
        QString text; // empty unless the outcome is one of the texts

        bool hasText() const
        {
            return outcome == Outcome::text || outcome == Outcome::textWithUnreadableBytes;
        }
    };

    // A read asked for by the user, who may no longer want it by the time it is done.
    struct Request {
        Selection selection = Selection::clipboard;
        // When the user asked (not started: now). The reader's deadline counts from here, not from
        // when a worker got to the read.
        QElapsedTimer askedAt;
        // Set, on any thread, once the text is no longer wanted (another paste took its place): the
        // read ends soon after, whatever the owner does.
        std::shared_ptr<const std::atomic_bool> abandoned;
    };

    virtual ~ClipboardTextReader() = default;

    // On any thread. Ends by the reader's one deadline, however the owner behaves.
    virtual Read read(Selection selection) = 0;
    // The same for a read the user asked for: a reader that can, counts its deadline from the asking
    // and ends a read that is no longer wanted early.
    virtual Read readRequested(const Request& request) { return read(request.selection); }

    // Whether some program holds `selection`: asked of the display server alone, which answers at
    // once, never of that program, so that the main thread may ask (a menu's Paste). It may hold
    // no text; a reader that cannot tell says yes, and a paste of nothing says nothing.
    virtual bool hasOwner(Selection selection)
    {
        Q_UNUSED(selection);
        return true;
    }
};
