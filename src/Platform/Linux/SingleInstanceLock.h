#pragma once

#include "Platform/Linux/DataFolderLock.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running instance per user and configuration: a lock file says who runs, and the running
// instance listens on a private local socket for the single message "activate\n", which may
// arrive in pieces. Anything else on that socket is ignored; a connection is closed once it has
// said anything but a beginning of that message, and when it stays silent for `idleTimeout`, so
// idle clients cannot pile up open descriptors. Both live in the user's runtime folder, named
// after the configuration folder, so separate homes (tests, other users) never meet.
//
// The runtime folder differs between sessions (a second login, a shell over SSH has another or
// none), so the instance also locks its data folder (DataFolderLock): a start from another session
// cannot take that lock while the first runs, though it finds neither its lock file nor its socket.
class SingleInstanceLock : public QObject {
    Q_OBJECT

public:
    static constexpr int kIdleTimeoutMilliseconds = 2000;

    explicit SingleInstanceLock(QObject* parent = nullptr);
    // For tests: an explicit place for the lock and the socket, and a shorter idle time; the data
    // folder's lock file when one is given.
    SingleInstanceLock(const QString& lockPath, const QString& socketPath, QObject* parent = nullptr,
                       int idleTimeoutMilliseconds = kIdleTimeoutMilliseconds,
                       const QString& dataFolderLockPath = {});
    ~SingleInstanceLock() override;

    // The data folder's lock file: ".instance.lock" in the data folder.
    static QString defaultDataFolderLockPath();

    enum class Acquisition {
        // This process holds both locks (a stale lock of a dead process is taken over) and listens
        // for activation requests. A data folder that cannot be locked at all (read-only, say)
        // does not stop that.
        taken,
        // No live process holds either lock, but the lock file in the runtime folder cannot be
        // made (a read-only or foreign folder, or none there): the data folder's lock is held all
        // the same, and nothing listens for activation requests. `runtimeLockProblem` says why.
        runtimeLockNotCreated,
        // A live process holds the runtime folder's lock file.
        heldInThisSession,
        // A live process holds the data folder (`dataFolderHolder` says who, when it is known).
        dataFolderHeld,
        // What is where the data folder's lock file belongs cannot be one (a link, a FIFO, a file
        // this user cannot open: see `DataFolderLock`); `dataFolderLockUnusable` says which.
        dataFolderLockNotAFile,
    };
    Acquisition acquire();
    // When `acquire` answered dataFolderHeld: who holds it, as far as its lock file says.
    bool dataFolderHeld() const { return m_dataFolderHeld; }
    std::optional<DataFolderLock::Holder> dataFolderHolder() const;
    QString dataFolderLockPath() const;
    DataFolderLock::Unusable dataFolderLockUnusable() const;
    // When `acquire` answered runtimeLockNotCreated: the lock file and why it was not made.
    QString runtimeLockPath() const { return m_lockPath; }
    QString runtimeLockProblem() const { return m_runtimeLockProblem; }
    // Asks the instance holding the lock to come forward. True when the message was delivered.
    bool activateRunningInstance();

    QString socketPath() const { return m_socketPath; }

signals:
    void activationRequested();

private:
    void listen();
    void accept(QLocalSocket* socket);

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<DataFolderLock> m_dataFolderLock;
    bool m_dataFolderHeld = false;
    std::optional<Acquisition> m_acquired; // taken or runtimeLockNotCreated, once so
    QString m_runtimeLockProblem;
    QLocalServer* m_server = nullptr;
    int m_idleTimeoutMilliseconds;
};
