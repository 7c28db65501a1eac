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
//
// A write that fails (a full disk, a folder in the file's place) leaves the state waiting: it is
// written again, whole, at the next change, after the retry interval, and at quit, until a write
// succeeds. A store that writes at each change instead (writeNow()) gets the same retries.
class DeferredFileWriter : public QObject {
    Q_OBJECT

public:
    // Makes the file's bytes; runs on the worker thread (or in flush(), on the caller's).
    using Encode = std::function<QByteArray()>;
    // Runs on the main thread when a write is due and gives the work for it: the whole state.
    using Snapshot = std::function<Encode()>;

    static constexpr int kRetryIntervalMs = 10'000;

    // For a store that writes at each change: the bytes made at once, on the calling thread.
    static Snapshot encodedAtOnce(std::function<QByteArray()> bytes)
    {
        return [bytes = std::move(bytes)]() -> Encode { return [made = bytes()] { return made; }; };
    }

    // `file` must outlive the writer; once a write has been asked for, only the writer touches it.
    // `subject` names the file in the log's "unable to persist" line.
    DeferredFileWriter(DataFile& file, QString subject, Snapshot snapshot, int delayMs = 1000,
                       QObject* parent = nullptr);
    ~DeferredFileWriter() override;

    // The state changed: write it within the delay.
    void schedule();
    // The state changed: write it now, on the calling thread, after any write in progress has ended.
    // True when the file holds it.
    bool writeNow();
    // Writes now whatever is waiting (a failed write included), on the calling thread, after any
    // write in progress has ended.
    void flush();
    // Runs `work` on the worker thread ahead of the writes asked for later: a start-up preparation
    // that makes the first write quicker. It must not touch the main thread's state.
    void prepare(std::function<void()> work);
    // A write is asked for and not yet done, or the last one failed.
    bool isPending() const;
    // How long after a failed write the next try comes when nothing changes meanwhile.
    void setRetryInterval(int ms) { m_retryIntervalMs = ms; }
    // Logs a failed write in the file's own words instead of the stores' "unable to persist"
    // line; called on the thread that wrote. Set before the first write.
    void setFailureLog(std::function<void(const QString& error)> log) { m_failureLog = std::move(log); }

private:
    void handOver();
    // Starts the worker thread if it is not running; called with m_mutex held.
    void startWorker();
    void runWorker();
    // Runs the work and writes its bytes; false (and logged) when the file could not be written.
    bool write(Encode encode);
    // After a failure: the next try within the retry interval unless a change brings it forward.
    void retryLater();
    // Writes `encode` on the calling thread once no other write runs; false when it failed.
    bool writeHere(Encode encode);

    DataFile& m_file;
    QString m_subject;
    Snapshot m_snapshot;
    int m_delayMs;
    int m_retryIntervalMs = kRetryIntervalMs;
    QTimer m_delay;
    std::function<void(const QString& error)> m_failureLog;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::function<void()> m_preparation; // asked for, not yet started
    Encode m_queued;                     // handed over, not yet started
    bool m_writing = false;              // a write is being made (by the worker or by flush())
    bool m_failed = false;               // the last write failed: the file is behind the state
    QString m_lastError;                 // of the failures since the last good write, logged once each
    bool m_stopping = false;
    std::thread m_worker;
};
