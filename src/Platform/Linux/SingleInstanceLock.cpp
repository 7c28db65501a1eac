#include "Platform/Linux/SingleInstanceLock.h"

#include "Core/QuorlinPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {

const QByteArray kActivate = "activate\n";

QString runtimeBase()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) {
        dir = QDir::tempPath();
    }
    // One name per configuration folder, short enough for a socket path.
    const QByteArray key =
        QCryptographicHash::hash(QuorlinPaths::configurationDirectory().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QDir(dir).filePath(
        QStringLiteral("quorlin-%1-%2").arg(QString::number(::getuid()), QString::fromLatin1(key)));
}

} // namespace

SingleInstanceLock::SingleInstanceLock(QObject* parent)
    : SingleInstanceLock(runtimeBase() + QStringLiteral(".lock"), runtimeBase() + QStringLiteral(".socket"),
                         parent, kIdleTimeoutMilliseconds, dataFolderLockPath())
{}

SingleInstanceLock::SingleInstanceLock(const QString& lockPath, const QString& socketPath, QObject* parent,
                                       int idleTimeoutMilliseconds, const QString& dataFolderLockPath)
    : QObject(parent), m_lockPath(lockPath), m_socketPath(socketPath),
      m_dataFolderLock(dataFolderLockPath.isEmpty() ? nullptr
                                                    : std::make_unique<DataFolderLock>(dataFolderLockPath)),
      m_idleTimeoutMilliseconds(idleTimeoutMilliseconds)
{}

SingleInstanceLock::~SingleInstanceLock() = default;

QString SingleInstanceLock::dataFolderLockPath()
{
    return QDir(QuorlinPaths::applicationSupportDirectory()).filePath(QStringLiteral(".instance.lock"));
}

std::optional<DataFolderLock::Holder> SingleInstanceLock::dataFolderHolder() const
{
    return m_dataFolderLock ? m_dataFolderLock->holder() : std::nullopt;
}

bool SingleInstanceLock::acquire()
{
    if (m_lock && m_lock->isLocked()) {
        return true;
    }
    m_dataFolderHeld = false;
    if (m_dataFolderLock) {
        switch (m_dataFolderLock->take()) {
        case DataFolderLock::Result::taken:
            break;
        case DataFolderLock::Result::held:
            m_dataFolderHeld = true;
            return false;
        case DataFolderLock::Result::unavailable:
            qWarning().noquote() << QStringLiteral(
                                        "Quorlin: the data folder cannot be locked (%1); starting anyway")
                                        .arg(m_dataFolderLock->path());
            break;
        }
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        if (m_dataFolderLock) {
            m_dataFolderLock->release();
        }
        return false;
    }
    listen();
    return true;
}

void SingleInstanceLock::listen()
{
    // We hold the lock, so a socket file left here belongs to a process that is gone.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        qWarning().noquote() << QStringLiteral("Quorlin: unable to listen for activation requests: %1")
                                    .arg(m_server->errorString());
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            accept(socket);
        }
    });
}

void SingleInstanceLock::accept(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket owns its timer, so both go together; a silent client is cut off after the idle
    // time, however the rest of the exchange went.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    idle->start(m_idleTimeoutMilliseconds);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle, received] {
        // Never read more than the message can hold: a longer one is refused unread.
        received->append(socket->read(kActivate.size() + 1 - received->size()));
        if (kActivate.startsWith(*received) && *received != kActivate) {
            idle->start(m_idleTimeoutMilliseconds); // a beginning: wait for the rest
            return;
        }
        // The exchange is over. The socket goes first: what the activation runs may spin the event
        // loop, where the socket's own disconnection deletes it, so it is never touched after that.
        const bool activate = *received == kActivate;
        socket->disconnectFromServer();
        if (activate) {
            emit activationRequested();
        }
    });
}

bool SingleInstanceLock::activateRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(1000)) {
        return false;
    }
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}
