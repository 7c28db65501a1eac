#pragma once

#include "Platform/ClipboardTextReader.h"
#include "Views/Shared/TextPaste.h"

#include <QSemaphore>

#include <memory>
#include <utility>

// Another program's clipboard, read on a worker: it hands its text over when the test lets it.
class HeldClipboardReader : public ClipboardTextReader {
public:
    explicit HeldClipboardReader(QString text) : m_read{Outcome::text, std::move(text)} {}
    explicit HeldClipboardReader(Read read) : m_read(std::move(read)) {}
    Read read(Selection) override
    {
        m_asked.release();
        m_let.acquire();
        return m_read;
    }
    bool asked() { return m_asked.tryAcquire(1, 5000); }
    void let() { m_let.release(); }

private:
    const Read m_read;
    QSemaphore m_asked;
    QSemaphore m_let;
};

// The reader every field reads another program's clipboard with, while it lives.
struct ClipboardReaderSet {
    explicit ClipboardReaderSet(std::shared_ptr<ClipboardTextReader> reader)
    {
        TextPaste::setClipboardReader(std::move(reader));
    }
    ~ClipboardReaderSet() { TextPaste::setClipboardReader(nullptr); }
    ClipboardReaderSet(const ClipboardReaderSet&) = delete;
    ClipboardReaderSet& operator=(const ClipboardReaderSet&) = delete;
};
