#pragma once

#include <QThreadPool>

// Worker threads that belong to the object whose long or blocking work they run. The toolkit's own
// pool (QThreadPool::globalInstance(), which a bare QtConcurrent::run uses) is left to the toolkit:
// its raster engine splits large fills across that pool and the main thread waits for the pieces,
// so a blocking job there stalls painting for as long as the job takes. Going, the pool drops the
// jobs not yet started and waits for the running ones, so none outlives its owner; declare it after
// everything its jobs use (it then goes first), or call stop() at the start of the owner's
// destructor.
class OwnedThreadPool {
public:
    explicit OwnedThreadPool(int maximumThreads = QThread::idealThreadCount());
    ~OwnedThreadPool();
    OwnedThreadPool(const OwnedThreadPool&) = delete;
    OwnedThreadPool& operator=(const OwnedThreadPool&) = delete;

    // For QtConcurrent::run(pool(), ...).
    QThreadPool* pool() { return &m_pool; }
    // Drops the jobs not yet started and waits for the running ones.
    void stop();

private:
    QThreadPool m_pool;
};
