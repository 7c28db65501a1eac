#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running instance per user and configuration: a lock file says who runs, and the running
// instance listens on a private local socket for the single message "activate\n", which may
// arrive in pieces. Anything else on that socket is ignored; a connection is closed once it has
// said anything but a beginning of that message, and when it stays silent for `idleTimeout`, so
// idle clients cannot pile up open descriptors. Both live in the user's runtime folder, named
// after the configuration folder, so separate homes (tests, other users) never meet.
class SingleInstanceLock : public QObject {
    Q_OBJECT

public:
    static constexpr int kIdleTimeoutMilliseconds = 2000;

    explicit SingleInstanceLock(QObject* parent = nullptr);
    // For tests: an explicit place for the lock and the socket, and a shorter idle time.
    SingleInstanceLock(const QString& lockPath, const QString& socketPath, QObject* parent = nullptr,
                       int idleTimeoutMilliseconds = kIdleTimeoutMilliseconds);
    ~SingleInstanceLock() override;

    // True when this process now holds the lock (a stale lock of a dead process is taken over);
    // it then starts listening for activation requests.
    bool acquire();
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
    QLocalServer* m_server = nullptr;
    int m_idleTimeoutMilliseconds;
};
