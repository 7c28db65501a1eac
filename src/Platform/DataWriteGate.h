#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

// Holds back the writes of the user's data files while the update backup copies them, so that the
// backup has the files as they were before this version touched them. Every write, removal or
// renaming of a data file asks `admit` first (DataFile does so itself). While the gate is held a
// write over an existing guarded file waits; once the backup has failed such writes are refused
// until someone lets them through. Creating a file that does not exist yet, writing it again, and
// reading never wait: none of them changes the data as it was. Process-wide and thread-safe.
class DataWriteGate {
public:
    static DataWriteGate& shared();

    // From now on writes to `guarded` (files, or folders with everything below them) wait.
    void hold(const QStringList& guarded);
    // Writes to the guarded paths fail with `reason` instead of waiting; waiting writers are woken
    // and fail too.
    void refuse(const QString& reason);
    // Every write may go on; waiting writers are woken.
    void release();

    // Before a write of `path`: returns at once for an open gate, a path that is not guarded, or a
    // file that did not exist when the gate closed; waits while the gate is held, and gives false
    // with the reason while writes are refused.
    bool admit(const QString& path, QString* error = nullptr);

    bool isHeld() const;
    bool isRefusing() const;
    // Writers waiting now (tests watch a write being held back with it).
    int waitingWriters() const;

private:
    enum class State { open, held, refused };

    bool guards(const QString& cleanPath) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::open;
    QStringList m_guarded;
    QSet<QString> m_created; // guarded files this program made since the gate closed
    QString m_reason;
    int m_waiting = 0;
};
