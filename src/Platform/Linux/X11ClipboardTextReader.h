#pragma once

#include "Platform/ClipboardTextReader.h"

#include <QByteArray>

#include <memory>

// Reads the clipboard over a connection of its own to the X server, opened for each read: asks the
// owner for UTF-8 text (or, when it has none, for the older text forms) into a property of a window
// of its own and reads it, in increments when the owner sends a long text that way. Reads on several
// threads at once go on apart: one waiting for an owner that hangs holds up no other.
class X11ClipboardTextReader : public ClipboardTextReader {
public:
    // The longest a whole read takes: the request, the answer and every increment together. An
    // owner that hands a text over in time does so in well under a second, even megabytes; one
    // still sending after this is stuck or trickling, and the user is told.
    static constexpr int kWholeReadDeadlineMs = 3000;

    // `displayName` as DISPLAY holds it (":0"); `deadlineMs`: how long the whole read may take.
    explicit X11ClipboardTextReader(QByteArray displayName, int deadlineMs = kWholeReadDeadlineMs);

    // A reader for the X server the application shows on; none off X (Wayland, off screen).
    static std::shared_ptr<X11ClipboardTextReader> forApplication();

    Read read(Selection selection) override;
    Read readRequested(const Request& request) override;
    bool hasOwner(Selection selection) override;

private:
    const QByteArray m_displayName;
    const int m_deadlineMs;
};
