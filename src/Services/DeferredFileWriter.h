#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class DataFile;

// Writes one data file off the main thread, so that a change costs the main thread no encoding and
// no disk wait however large the file is. Changes asked for within `delayMs` of the first become one
// write: when the delay ends the main thread asks for the work that makes the file's bytes (cheap to
// make: it must own or share what it reads, never the main thread's own state) and a worker thread
// runs it and writes the bytes. Writes happen one at a time, in the order they were asked for, so an
// older state never replaces a newer one. flush() writes what is still waiting at once and returns
// when the file holds the latest state; it runs when the application quits (any quit: the tray's,
// a signal's) and when the writer is destroyed. A process killed outright loses at most the changes
// of the last delay.
class DeferredFileWriter : public QObject {
    Q_OBJECT

public:
    // Makes the file's bytes; runs on the worker thread (or in flush(), on the caller's).
    using Encode = std::function<QByteArray()>;
    // Runs on the main thread when a write is due and gives the work for it.
    using Snapshot = std::function<Encode()>;

    // `file` must outlive the writer; once a write has been asked for, only the writer touches it.
    // `subject` names the file in the log's "unable to persist" line.
    DeferredFileWriter(DataFile& file, QString subject, Snapshot snapshot, int delayMs = 1000,
                       QObject* parent = nullptr);
    ~DeferredFileWriter() override;

    // The state changed: write it within the delay.
    void schedule();
    // Writes now whatever is waiting, on the calling thread, after any write in progress has ended.
    void flush();
    // A write is asked for and not yet done.
    bool isPending() const;

private:
    void handOver();
    void runWorker();
    void write(Encode encode);

    DataFile& m_file;
    QString m_subject;
    Snapshot m_snapshot;
    QTimer m_delay;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    Encode m_queued;        // handed over, not yet started
    bool m_writing = false; // a write is being made (by the worker or by flush())
    bool m_stopping = false;
    std::thread m_worker;
};
