#include "Platform/Linux/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <limits>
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

// The name the kernel gives a process (its program's file name, cut to 15 bytes); empty when it
// is gone or cannot be read.
QByteArray dataFolderLockProcessName(const QByteArray& process)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(process)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Whether the record is the one the live holder wrote rather than an earlier holder's.
bool isLiveHoldersRecord(const DataFolderLock::Holder& record, bool fileWritable)
{
    if (record.host != QSysInfo::machineHostName()) {
        return fileWritable;
    }
    if (record.pid > std::numeric_limits<pid_t>::max()) {
        return false;
    }
    const QByteArray name = dataFolderLockProcessName(QByteArray::number(record.pid));
    return !name.isEmpty() && name == dataFolderLockProcessName("self");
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
    // Never blocking on a FIFO put in its place, never following a link there (writing the record
    // would cut what it leads to), never handed to a started program.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | flags, 0600);
    const bool writable = descriptor >= 0;
    if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
        descriptor = ::open(name.constData(), O_RDONLY | flags); // a lock needs no writing
    }
    if (descriptor < 0) {
        struct stat link {};
        const bool isLink = errno == ELOOP && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        return isLink ? Result::notALockFile : Result::unavailable;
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
            if (m_holder && !isLiveHoldersRecord(*m_holder, writable)) {
                m_holder.reset();
            }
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
