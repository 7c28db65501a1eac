#include "Services/DeferredFileWriter.h"

#include "Platform/DataFile.h"
#include "Services/StoreLog.h"

#include <QCoreApplication>

DeferredFileWriter::DeferredFileWriter(DataFile& file, QString subject, Snapshot snapshot, int delayMs,
                                       QObject* parent)
    : QObject(parent), m_file(file), m_subject(std::move(subject)), m_snapshot(std::move(snapshot)),
      m_delayMs(delayMs)
{
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &DeferredFileWriter::handOver);
    // Both ways of quitting (the tray's Quit and a termination signal) leave the event loop, which
    // announces it here before any window or store is taken down.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &DeferredFileWriter::flush);
    }
}

DeferredFileWriter::~DeferredFileWriter()
{
    flush();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void DeferredFileWriter::schedule()
{
    // Not restarted by later changes: under steady use the file is still at most one delay behind.
    // A retry waiting after a failure comes forward to the change's delay.
    if (!m_delay.isActive() || m_delay.remainingTime() > m_delayMs) {
        m_delay.start(m_delayMs);
    }
}

bool DeferredFileWriter::isPending() const
{
    if (m_delay.isActive()) {
        return true;
    }
    const std::lock_guard lock(m_mutex);
    return bool(m_queued) || m_writing || m_failed;
}

void DeferredFileWriter::retryLater()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_failed) {
            return; // a later write got through
        }
    }
    if (!m_delay.isActive()) {
        m_delay.start(m_retryIntervalMs);
    }
}

void DeferredFileWriter::handOver()
{
    Encode encode = m_snapshot();
    {
        const std::lock_guard lock(m_mutex);
        // A snapshot not yet started is older than this one, which holds all of it.
        m_queued = std::move(encode);
        startWorker();
    }
    m_wake.notify_one();
}

void DeferredFileWriter::prepare(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_preparation = std::move(work);
        startWorker();
    }
    m_wake.notify_one();
}

void DeferredFileWriter::startWorker()
{
    if (!m_worker.joinable()) {
        m_worker = std::thread([this] { runWorker(); });
    }
}

bool DeferredFileWriter::writeNow()
{
    m_delay.stop();
    return writeHere(m_snapshot());
}

void DeferredFileWriter::flush()
{
    Encode encode;
    if (m_delay.isActive()) {
        m_delay.stop();
        encode = m_snapshot();
    }
    bool failed = false;
    {
        std::unique_lock lock(m_mutex);
        // A snapshot handed over but not started is older than one just taken: it is never written.
        Encode queued = std::move(m_queued);
        m_queued = nullptr;
        if (!encode) {
            encode = std::move(queued);
        }
        m_idle.wait(lock, [this] { return !m_writing; });
        failed = m_failed;
    }
    if (!encode && failed) {
        // The state a failed write could not store is still waiting.
        encode = m_snapshot();
    }
    if (encode) {
        writeHere(std::move(encode));
    }
}

bool DeferredFileWriter::writeHere(Encode encode)
{
    std::unique_lock lock(m_mutex);
    // Anything handed over and not started is older than `encode`.
    m_queued = nullptr;
    m_idle.wait(lock, [this] { return !m_writing; });
    // Written here rather than handed to the worker: this also works in a process that has no
    // worker thread (one forked from this one).
    m_writing = true;
    lock.unlock();
    const bool written = write(std::move(encode));
    lock.lock();
    m_writing = false;
    m_failed = !written;
    lock.unlock();
    m_idle.notify_all();
    if (!written) {
        QMetaObject::invokeMethod(this, &DeferredFileWriter::retryLater, Qt::QueuedConnection);
    }
    return written;
}

void DeferredFileWriter::runWorker()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || m_preparation || (m_queued && !m_writing); });
        if (m_stopping) {
            return; // what was waiting has been written by flush()
        }
        if (m_preparation) {
            std::function<void()> work = std::move(m_preparation);
            m_preparation = nullptr;
            lock.unlock();
            work();
            work = nullptr;
            lock.lock();
            continue;
        }
        Encode encode = std::move(m_queued);
        m_queued = nullptr;
        m_writing = true;
        lock.unlock();
        // The snapshot is let go before the lock is taken again: freeing a large one takes a while,
        // and the main thread must not wait for it.
        const bool written = write(std::move(encode));
        lock.lock();
        m_writing = false;
        m_failed = !written;
        if (!written) {
            QMetaObject::invokeMethod(this, &DeferredFileWriter::retryLater, Qt::QueuedConnection);
        }
        m_idle.notify_all();
    }
}

bool DeferredFileWriter::write(Encode encode)
{
    const QByteArray bytes = encode();
    // Let the snapshot go before waiting for the disk: while it is held, the main thread's next change
    // copies the whole state instead of changing it in place.
    encode = nullptr;
    QString error;
    const bool written = m_file.write(bytes, &error);
    bool repeated = false;
    {
        const std::lock_guard lock(m_mutex);
        // A retry that fails as the one before is not logged again: a full disk would fill the log.
        repeated = !written && error == m_lastError;
        m_lastError = written ? QString() : error;
    }
    if (!written && !repeated) {
        if (m_failureLog) {
            m_failureLog(error);
        } else {
            StoreLog::persistFailed(m_subject, error);
        }
    }
    return written;
}
