#pragma once

#include <QSemaphore>
#include <QThreadPool>

// Keeps every thread of Qt's global pool busy while it lives, as a long fill split by the painter
// or a long job would: work the program runs on a pool of its own still ends, work queued on the
// global pool waits until this goes.
class GlobalPoolBlock {
public:
    GlobalPoolBlock() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i) {
            QThreadPool::globalInstance()->start([this] { m_release.acquire(); });
        }
    }
    ~GlobalPoolBlock()
    {
        m_release.release(m_threads);
        QThreadPool::globalInstance()->waitForDone();
    }
    GlobalPoolBlock(const GlobalPoolBlock&) = delete;
    GlobalPoolBlock& operator=(const GlobalPoolBlock&) = delete;

private:
    int m_threads;
    QSemaphore m_release;
};
