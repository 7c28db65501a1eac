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

// The process a number names, as this process sees them: itself for a process, the process it
// belongs to for one of its threads (whose numbers are of the same kind and show in /proc too);
// nothing when the kernel shows us none.
std::optional<qint64> dataFolderLockProcessOf(qint64 number)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(number));
    if (!status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Tgid:")) {
            bool isNumber = false;
            const qint64 process = line.mid(5).trimmed().toLongLong(&isNumber);
            return isNumber && process > 0 ? std::optional<qint64>(process) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The process that holds the lock on `lockFile`, when the record's number `pid` is that process
// or one of its threads, as the kernel says: one of its open files is that file (the same device
// and inode) and carries the lock. Never by the process's name, which any link to the program
// changes and which another Quorlin shares. A process the kernel does not show us (another
// user's, one of another PID namespace, one gone) is not taken to hold it.
std::optional<qint64> dataFolderLockHeldBy(qint64 pid, const struct stat& lockFile)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
        return std::nullopt;
    }
    const std::optional<qint64> owner = dataFolderLockProcessOf(pid);
    if (!owner) {
        return std::nullopt;
    }
    const QByteArray process = "/proc/" + QByteArray::number(*owner);
    DIR* descriptors = ::opendir((process + "/fdinfo").constData());
    if (descriptors == nullptr) {
        return std::nullopt;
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
    return holds ? owner : std::nullopt;
}

// The live holder the record names, rather than an earlier holder's record: a refusal names
// processes alone, so a thread's number is named by its process.
std::optional<DataFolderLock::Holder> dataFolderLockLiveHolder(const DataFolderLock::Holder& record,
                                                               const struct stat& lockFile, bool fileWritable)
{
    if (record.host != QSysInfo::machineHostName()) {
        // The kernel here knows nothing of another computer's processes.
        return fileWritable ? std::optional(record) : std::nullopt;
    }
    const std::optional<qint64> process = dataFolderLockHeldBy(record.pid, lockFile);
    return process ? std::optional(DataFolderLock::Holder{*process, record.host}) : std::nullopt;
}

// Why what is at `name` cannot be the lock file, when something is there at all.
std::optional<DataFolderLock::Unusable> unusableDataFolderLockFile(const QByteArray& name)
{
    struct stat there {};
    if (::lstat(name.constData(), &there) != 0) {
        return std::nullopt;
    }
    if (S_ISLNK(there.st_mode)) {
        return DataFolderLock::Unusable::link;
    }
    return S_ISREG(there.st_mode) ? DataFolderLock::Unusable::notOpenable
                                  : DataFolderLock::Unusable::notAFile;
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
    // Anything but a file there is never opened: a FIFO would wait for a writer, a device act.
    if (const std::optional<Unusable> unusable = unusableDataFolderLockFile(name);
        unusable && *unusable != Unusable::notOpenable) {
        m_unusable = *unusable;
        return Result::notALockFile;
    }
    // Never blocking on a FIFO put there meanwhile, never following a link there (writing the
    // record would cut what it leads to), never handed to a started program.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | flags, 0600);
    const bool writable = descriptor >= 0;
    if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
        descriptor = ::open(name.constData(), O_RDONLY | flags); // a lock needs no writing
    }
    if (descriptor < 0) {
        // Nothing there, and it cannot be made (a read-only folder): nothing can be locked, and
        // nobody else can have locked it either. A file there this user may not open (a start as
        // root left it) may be held by a program this one cannot see.
        const bool forbidden = errno == EACCES || errno == EPERM;
        const std::optional<Unusable> unusable = unusableDataFolderLockFile(name);
        if (!unusable || (*unusable == Unusable::notOpenable && !forbidden)) {
            return Result::unavailable;
        }
        m_unusable = *unusable;
        return Result::notALockFile;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        m_unusable = Unusable::notAFile;
        return Result::notALockFile;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held) {
            if (const std::optional<Holder> record = readHolderRecord(descriptor)) {
                m_holder = dataFolderLockLiveHolder(*record, status, writable);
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
