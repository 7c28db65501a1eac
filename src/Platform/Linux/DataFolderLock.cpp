#include "Platform/Linux/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <limits>
#include <utility>

#include <dirent.h>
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

// Whether the open file an fdinfo entry describes carries an exclusive whole-file lock of its own:
// the kernel lists each lock an open file holds on a line "lock:\t1: FLOCK  ADVISORY  WRITE ...".
bool dataFolderLockInFdinfo(const QByteArray& fdinfo)
{
    for (const QByteArray& line : fdinfo.split('\n')) {
        if (!line.startsWith("lock:")) {
            continue;
        }
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.contains("FLOCK") && fields.contains("WRITE") && !fields.contains("->")) {
            return true;
        }
    }
    return false;
}

// Whether the process `pid` (a number as this process sees them) holds the lock on `lockFile`, as
// the kernel says: one of its open files is that file (the same device and inode) and carries the
// lock. Never by the process's name, which any link to the program changes and which another
// Quorlin shares. A process the kernel does not show us (another user's, one of another PID
// namespace, one gone) is not taken to hold it.
bool dataFolderLockHeldBy(qint64 pid, const struct stat& lockFile)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
        return false;
    }
    const QByteArray process = "/proc/" + QByteArray::number(pid);
    DIR* descriptors = ::opendir((process + "/fdinfo").constData());
    if (descriptors == nullptr) {
        return false;
    }
    bool holds = false;
    for (const dirent* entry = ::readdir(descriptors); entry != nullptr && !holds;
         entry = ::readdir(descriptors)) {
        const QByteArray descriptor(entry->d_name);
        if (descriptor.startsWith('.')) {
            continue;
        }
        // The lock first: only a file with one is looked at, never any other the process has open.
        QFile info(QString::fromLatin1(process + "/fdinfo/" + descriptor));
        if (!info.open(QIODevice::ReadOnly) || !dataFolderLockInFdinfo(info.readAll())) {
            continue;
        }
        struct stat opened {};
        holds = ::stat((process + "/fd/" + descriptor).constData(), &opened) == 0 &&
                opened.st_dev == lockFile.st_dev && opened.st_ino == lockFile.st_ino;
    }
    ::closedir(descriptors);
    return holds;
}

// Whether the record is the one the live holder wrote rather than an earlier holder's.
bool isLiveHoldersRecord(const DataFolderLock::Holder& record, const struct stat& lockFile, bool fileWritable)
{
    if (record.host != QSysInfo::machineHostName()) {
        // The kernel here knows nothing of another computer's processes.
        return fileWritable;
    }
    return dataFolderLockHeldBy(record.pid, lockFile);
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
            if (m_holder && !isLiveHoldersRecord(*m_holder, status, writable)) {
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
