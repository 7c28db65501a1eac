#pragma once

#include <QString>

#include <optional>

// One program per data folder, whatever session it runs in: an exclusive lock the kernel holds on
// a file of the folder for as long as the process that took it lives. It goes with the process,
// however that ends (a crash, kill -9), so a dead owner never keeps the next start out; and it is
// never handed to the programs this one starts. The holder writes its process id and host name
// into the file, so a refused start can say who holds it.
class DataFolderLock {
public:
    explicit DataFolderLock(QString path);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result {
        taken,
        // Another process holds it.
        held,
        // The file cannot be made or opened (a read-only folder, say): nothing can be locked, and
        // nothing stops the start either.
        unavailable,
        // What is where the lock file belongs cannot be the lock (`unusable` says why): a symbolic
        // link, neither followed (the lock would write over what it leads to) nor taken for a lock;
        // a FIFO, a folder, a socket or a device; or a file this user cannot open (one a start as
        // root left). Whether another program holds the folder cannot be known, so nothing may
        // start on it: the user is to remove it.
        notALockFile,
    };
    enum class Unusable {
        link,
        notAFile,
        notOpenable,
    };
    // The folder is made when it is missing. Taking a lock this process already holds is taken.
    Result take();
    void release();

    struct Holder {
        qint64 pid = 0;
        QString host; // empty when not known
    };
    // Who held the lock when `take` answered held, as the holder wrote it; nothing when the file
    // says nothing of one, or when what it says may be an earlier holder's: a holder that could not
    // write (a read-only folder) leaves the last record there. A record of this computer is
    // believed when the kernel says its process holds the lock on this very file; one of another
    // computer (whose processes the kernel here cannot see) only when the file could be written,
    // as its holder then wrote it. A record of one of the holder's threads names its process.
    std::optional<Holder> holder() const { return m_holder; }
    // Why, when `take` answered notALockFile.
    Unusable unusable() const { return m_unusable; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_descriptor = -1;
    std::optional<Holder> m_holder;
    Unusable m_unusable = Unusable::link;
};
