#include "Services/DeferredFileWriter.h"

#include "Platform/DataFile.h"
#include "Services/StoreLog.h"

#include <QCoreApplication>

DeferredFileWriter::DeferredFileWriter(DataFile& file, QString subject, Snapshot snapshot, int delayMs,
                                       QObject* parent)
    : QObject(parent), m_file(file), m_subject(std::move(subject)), m_snapshot(std::move(snapshot))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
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
    if (!m_delay.isActive()) {
        m_delay.start();
    }
}

bool DeferredFileWriter::isPending() const
{
    if (m_delay.isActive()) {
        return true;
    }
    const std::lock_guard lock(m_mutex);
    return bool(m_queued) || m_writing;
}

void DeferredFileWriter::handOver()
{
    Encode encode = m_snapshot();
    {
        const std::lock_guard lock(m_mutex);
        // A snapshot not yet started is older than this one, which holds all of it.
        m_queued = std::move(encode);
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { runWorker(); });
        }
    }
    m_wake.notify_one();
}

void DeferredFileWriter::flush()
{
    Encode encode;
    if (m_delay.isActive()) {
        m_delay.stop();
        encode = m_snapshot();
    }
    std::unique_lock lock(m_mutex);
    // A snapshot handed over but not started is older than one just taken: it is never written.
    Encode queued = std::move(m_queued);
    m_queued = nullptr;
    if (!encode) {
        encode = std::move(queued);
    }
    m_idle.wait(lock, [this] { return !m_writing; });
    if (!encode) {
        return;
    }
    // Written here rather than handed to the worker: this also works in a process that has no
    // worker thread (one forked from this one).
    m_writing = true;
    lock.unlock();
    write(std::move(encode));
    lock.lock();
    m_writing = false;
    lock.unlock();
    m_idle.notify_all();
}

void DeferredFileWriter::runWorker()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || (m_queued && !m_writing); });
        if (!m_queued || m_writing) {
            return;
        }
        Encode encode = std::move(m_queued);
        m_queued = nullptr;
        m_writing = true;
        lock.unlock();
        // The snapshot is let go before the lock is taken again: freeing a large one takes a while,
        // and the main thread must not wait for it.
        write(std::move(encode));
        lock.lock();
        m_writing = false;
        m_idle.notify_all();
    }
}

void DeferredFileWriter::write(Encode encode)
{
    const QByteArray bytes = encode();
    // Let the snapshot go before waiting for the disk: while it is held, the main thread's next change
    // copies the whole state instead of changing it in place.
    encode = nullptr;
    QString error;
    if (!m_file.write(bytes, &error)) {
        StoreLog::persistFailed(m_subject, error);
    }
}
