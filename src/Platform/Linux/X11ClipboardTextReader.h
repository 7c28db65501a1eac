#pragma once

#include "Platform/ClipboardTextReader.h"

#include <QByteArray>

#include <memory>

// Reads the clipboard over a connection of its own to the X server, opened for each read: asks the
// owner for UTF-8 text into a property of a window of its own and reads it, in increments when the
// owner sends a long text that way.
class X11ClipboardTextReader : public ClipboardTextReader {
public:
    // `displayName` as DISPLAY holds it (":0"); `timeoutMs`: how long the owner may stay silent.
    explicit X11ClipboardTextReader(QByteArray displayName, int timeoutMs = 5000);

    // A reader for the X server the application shows on; none off X (Wayland, off screen).
    static std::shared_ptr<X11ClipboardTextReader> forApplication();

    std::optional<QString> read(Selection selection) override;

private:
    const QByteArray m_displayName;
    const int m_timeoutMs;
};
