#pragma once

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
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
        // asked for as drag is: a link dragged from a browser gives its address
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

    // The drop another program's drag is making now, as its message to the window said: the display
    // server's time of the drop and the window it came to (0: not known). A dragging program may
    // hand its data over only to a request that carries them.
    struct Drop {
        quint32 time = 0;
        quint64 window = 0;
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
        // A drop's read: what the display server's drop message said (see dropUnderWay).
        Drop drop;
    };

    virtual ~ClipboardTextReader() = default;

    // On any thread. Ends once the owner has been silent for the reader's wait, however it behaves.
    virtual Read read(Selection selection) = 0;
    // The same for a read the user asked for: a reader that can, counts its first wait from the asking
    // and ends a read that is no longer wanted early.
    virtual Read readRequested(const Request& request) { return read(request.selection); }

    // On the main thread, while the window handles another program's drop: that drop, for its read's
    // request; nothing known off the reader's display server.
    virtual Drop dropUnderWay() const { return {}; }

    // What is left of a read once it was asked for: waiting for the answer, on a worker.
    using Awaited = std::function<Read()>;
    // On the main thread, while the window handles another program's drop (`request` is a drop's):
    // puts the request to the dragging program before this returns, so that it is there before the
    // drop is answered (a dragging program may let go of what it dropped once it is), and gives back
    // the wait for its answer, for a worker. The caller keeps the reader alive until that wait is
    // over. A reader that cannot ask apart from waiting does all of it in the wait.
    virtual Awaited askForDrop(const Request& request)
    {
        return [this, request] { return readRequested(request); };
    }

    // Whether some program holds `selection`: asked of the display server alone, which answers at
    // once, never of that program, so that the main thread may ask (a menu's Paste). It may hold
    // no text; a reader that cannot tell says yes, and a paste of nothing says nothing.
    virtual bool hasOwner(Selection selection)
    {
        Q_UNUSED(selection);
        return true;
    }
};
