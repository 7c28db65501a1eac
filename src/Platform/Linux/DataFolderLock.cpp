#include "Platform/Linux/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the holder writes: its process id and host name, one line each.
QByteArray holderRecord()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Whether the record was written; the lock holds all the same without it.
bool writeHolderRecord(int descriptor)
{
    const QByteArray record = holderRecord();
    return ::ftruncate(descriptor, 0) == 0 && ::pwrite(descriptor, record.constData(), record.size(), 0) >= 0;
}

std::optional<DataFolderLock::Holder> readHolderRecord(int descriptor)
{
    char buffer[512];
    const ssize_t count = ::pread(descriptor, buffer, sizeof buffer, 0);
    const QList<QByteArray> lines = QByteArray(buffer, qMax<ssize_t>(count, 0)).split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&isNumber);
    if (!isNumber || pid <= 0) {
        return std::nullopt;
    }
    return DataFolderLock::Holder{pid, QString::fromUtf8(lines.value(1).trimmed())};
}

} // namespace

DataFolderLock::DataFolderLock(QString path) : m_path(std::move(path)) {}

DataFolderLock::~DataFolderLock()
{
    release();
}

DataFolderLock::Result DataFolderLock::take()
{
    if (m_descriptor >= 0) {
        return Result::taken;
    }
    m_holder.reset();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray name = QFile::encodeName(m_path);
    // Never blocking on a FIFO put in its place, never handed to a started program.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | flags, 0600);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
        descriptor = ::open(name.constData(), O_RDONLY | flags); // a lock needs no writing
    }
    if (descriptor < 0) {
        return Result::unavailable;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return Result::unavailable;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held) {
            m_holder = readHolderRecord(descriptor);
        }
        ::close(descriptor);
        return held ? Result::held : Result::unavailable;
    }
    writeHolderRecord(descriptor);
    m_descriptor = descriptor;
    return Result::taken;
}

void DataFolderLock::release()
{
    if (m_descriptor < 0) {
        return;
    }
    // The file stays: removing it would let a start that opened it just before lock a file no
    // later start finds.
    ::close(m_descriptor);
    m_descriptor = -1;
}
