#include "Platform/Linux/SingleInstanceLock.h"

#include "Core/QuorlinPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kActivate = "activate\n";

QString runtimeBase()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) {
        dir = QDir::tempPath();
    }
    if (dir.isEmpty()) {
        // A temporary folder that does not exist has no canonical path: the lock is then not
        // made, rather than made in whatever folder the program was started from.
        dir = qEnvironmentVariable("TMPDIR");
    }
    // One name per configuration folder, short enough for a socket path.
    const QByteArray key =
        QCryptographicHash::hash(QuorlinPaths::configurationDirectory().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QDir(dir).filePath(
        QStringLiteral("quorlin-%1-%2").arg(QString::number(::getuid()), QString::fromLatin1(key)));
}

// Whether the lock file names a process that runs: one of this computer that is alive, or one of
// another computer (which cannot be looked at). An unreadable file names none.
bool runtimeLockHolderLives(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
        return false;
    }
    if (host != QSysInfo::machineHostName()) {
        return true;
    }
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Why nothing can be made in `folder`, as the system says; `fallback` when it lets us write there.
QString runtimeFolderProblem(const QString& folder, const QString& fallback)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat status {};
    int error = 0;
    if (::stat(name.constData(), &status) != 0) {
        error = errno;
    } else if (!S_ISDIR(status.st_mode)) {
        error = ENOTDIR;
    } else if (::access(name.constData(), W_OK) != 0) {
        error = errno;
    }
    if (error == 0) {
        return fallback;
    }
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder),
                                        QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

SingleInstanceLock::SingleInstanceLock(QObject* parent)
    : SingleInstanceLock(runtimeBase() + QStringLiteral(".lock"), runtimeBase() + QStringLiteral(".socket"),
                         parent, kIdleTimeoutMilliseconds, defaultDataFolderLockPath())
{}

SingleInstanceLock::SingleInstanceLock(const QString& lockPath, const QString& socketPath, QObject* parent,
                                       int idleTimeoutMilliseconds, const QString& dataFolderLockPath)
    : QObject(parent), m_lockPath(lockPath), m_socketPath(socketPath),
      m_dataFolderLock(dataFolderLockPath.isEmpty() ? nullptr
                                                    : std::make_unique<DataFolderLock>(dataFolderLockPath)),
      m_idleTimeoutMilliseconds(idleTimeoutMilliseconds)
{}

SingleInstanceLock::~SingleInstanceLock() = default;

QString SingleInstanceLock::defaultDataFolderLockPath()
{
    return QDir(QuorlinPaths::applicationSupportDirectory()).filePath(QStringLiteral(".instance.lock"));
}

std::optional<DataFolderLock::Holder> SingleInstanceLock::dataFolderHolder() const
{
    return m_dataFolderLock ? m_dataFolderLock->holder() : std::nullopt;
}

QString SingleInstanceLock::dataFolderLockPath() const
{
    return m_dataFolderLock ? m_dataFolderLock->path() : QString();
}

DataFolderLock::Unusable SingleInstanceLock::dataFolderLockUnusable() const
{
    return m_dataFolderLock ? m_dataFolderLock->unusable() : DataFolderLock::Unusable::link;
}

SingleInstanceLock::Acquisition SingleInstanceLock::acquire()
{
    if (m_acquired) {
        return *m_acquired;
    }
    m_dataFolderHeld = false;
    if (m_dataFolderLock) {
        switch (m_dataFolderLock->take()) {
        case DataFolderLock::Result::taken:
            break;
        case DataFolderLock::Result::held:
            m_dataFolderHeld = true;
            return Acquisition::dataFolderHeld;
        case DataFolderLock::Result::notALockFile:
            return Acquisition::dataFolderLockNotAFile;
        case DataFolderLock::Result::unavailable:
            qWarning().noquote() << QStringLiteral(
                                        "Quorlin: the data folder cannot be locked (%1); starting anyway")
                                        .arg(m_dataFolderLock->path());
            break;
        }
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    if (m_lock->tryLock(0)) {
        listen();
        m_acquired = Acquisition::taken;
        return Acquisition::taken;
    }
    const QLockFile::LockError error = m_lock->error();
    // A lock file QLockFile would not take over names a live holder, or none it can be sure of: an
    // old one it could not remove (a read-only folder), a folder in its place, or one it cannot
    // read. Only a live one keeps the start out.
    const bool held = error == QLockFile::LockFailedError && runtimeLockHolderLives(*m_lock);
    m_lock.reset();
    if (held) {
        if (m_dataFolderLock) {
            m_dataFolderLock->release();
        }
        return Acquisition::heldInThisSession;
    }
    // Nobody holds it, and it cannot be made: the data folder's lock, which keeps two programs off
    // one folder, stays; only the way for a later start to reach this one is missing.
    m_runtimeLockProblem = runtimeFolderProblem(
        QFileInfo(m_lockPath).absolutePath(),
        error == QLockFile::LockFailedError
            ? QStringLiteral("a lock file there names no running program and cannot be replaced")
            : QStringLiteral("the file cannot be made"));
    m_acquired = Acquisition::runtimeLockNotCreated;
    return Acquisition::runtimeLockNotCreated;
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
