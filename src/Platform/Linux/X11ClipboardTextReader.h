#pragma once

#include "Platform/ClipboardTextReader.h"

#include <QByteArray>

#include <memory>

// Reads the clipboard over a connection of its own to the X server, opened for each read: asks the
// owner for UTF-8 text (or, when it has none, for the older text forms) into a property of a window
// of its own and reads it, in increments when the owner sends a long text that way. Reads on several
// threads at once go on apart: one waiting for an owner that hangs holds up no other.
//
// A drop's data is asked for as the drag protocol says: with the time the drop message carried, from
// a window inside the window the drop came to (a dragging program may answer nothing else), and first
// in a form the drag offers (a browser's link offers its own forms and no URI list). Made on the main
// thread of an application on X, the reader watches the drag messages that come to it.
class X11ClipboardTextReader : public ClipboardTextReader {
public:
    // The longest the owner may stay silent: for its answer (counted from the asking), and for each
    // increment after the one before. An owner answers at once, even with megabytes; one silent this
    // long is stuck, and the user is told. One that keeps sending pieces is waited for.
    static constexpr int kAnswerWaitMs = 3000;

    // `displayName` as DISPLAY holds it (":0"); `waitMs`: how long the owner may stay silent.
    explicit X11ClipboardTextReader(QByteArray displayName, int waitMs = kAnswerWaitMs);

    // A reader for the X server the application shows on; none off X (Wayland, off screen).
    static std::shared_ptr<X11ClipboardTextReader> forApplication();

    Read read(Selection selection) override;
    Read readRequested(const Request& request) override;
    bool hasOwner(Selection selection) override;
    Drop dropUnderWay() const override;
    Awaited askForDrop(const Request& request) override;

private:
    const QByteArray m_displayName;
    const int m_waitMs;
};
