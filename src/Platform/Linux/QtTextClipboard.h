#pragma once

#include "Platform/TextClipboard.h"

// The desktop clipboard through Qt (the X11 CLIPBOARD selection under X11).
class QtTextClipboard : public TextClipboard {
public:
    bool writeText(const QString& text) override;
    bool writeConcealedText(const QString& text) override;
    QString text() const override;
    // Another program's text is read on a worker (X11ClipboardTextReader), never on the main thread.
    void readText(std::function<void(const ClipboardTextReader::Read&)> done) override;
};
