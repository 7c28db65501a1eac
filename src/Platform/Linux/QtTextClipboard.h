#pragma once

#include "Platform/TextClipboard.h"

#include <memory>

// The desktop clipboard through Qt (the X11 CLIPBOARD selection under X11).
class QtTextClipboard : public TextClipboard {
public:
    QtTextClipboard();
    ~QtTextClipboard() override;

    bool writeText(const QString& text) override;
    bool writeConcealedText(const QString& text) override;
    // Known from Qt asking our clipboard data for its text on another program's behalf.
    void whenTextTaken(int boundMilliseconds, std::function<void()> taken) override;
    QString text() const override;
    // Another program's text is read on a worker (X11ClipboardTextReader), never on the main thread.
    void readText(std::function<void(const ClipboardTextReader::Read&)> done) override;

    // Once the text is asked for, this long passes before `taken` is called, so that our answer
    // has left for the X server before any key sent next.
    static constexpr int kTakenSettleMilliseconds = 40;

    // The wait for the text to be asked for, shared with the data on the clipboard.
    struct TakenWait;

private:
    bool write(const QString& text, bool concealed);

    std::shared_ptr<TakenWait> m_taken;
};
