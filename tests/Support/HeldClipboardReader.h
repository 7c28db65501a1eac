#pragma once

#include "Platform/ClipboardTextReader.h"
#include "Views/Shared/TextPaste.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <memory>
#include <utility>

// Another program's clipboard, read on a worker: it hands its text over when the test lets it. A
// read the paste no longer wants ends at once, as the real reader's does; the test's let() for it is
// then taken as meant for it.
class HeldClipboardReader : public ClipboardTextReader {
public:
    explicit HeldClipboardReader(QString text) : m_read{Outcome::text, std::move(text)} {}
    explicit HeldClipboardReader(Read read) : m_read(std::move(read)) {}
    Read read(Selection selection) override
    {
        Request request;
        request.selection = selection;
        return readRequested(request);
    }
    Read readRequested(const Request& request) override
    {
        m_asked.release();
        for (;;) {
            {
                const QMutexLocker locked(&m_mutex);
                if (m_let.tryAcquire()) {
                    return m_read;
                }
                if (request.abandoned && request.abandoned->load()) {
                    ++m_endedUnlet;
                    return {Outcome::noAnswer, {}};
                }
            }
            QThread::msleep(2);
        }
    }
    bool asked() { return m_asked.tryAcquire(1, 5000); }
    void let()
    {
        const QMutexLocker locked(&m_mutex);
        if (m_endedUnlet > 0) {
            --m_endedUnlet;
        } else {
            m_let.release();
        }
    }

private:
    const Read m_read;
    QSemaphore m_asked;
    QSemaphore m_let;
    QMutex m_mutex;
    int m_endedUnlet = 0;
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
