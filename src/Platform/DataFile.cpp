#include "Platform/DataFile.h"

#include "Core/QuorlinJson.h"
#include "Platform/DataWriteGate.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableDataFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DataFile::DataFile(QString path, Clock clock, Use use)
    : m_path(std::move(path)), m_clock(std::move(clock)), m_use(use)
{}

int DataFile::failedOpenReason(const QString& path, int error, int fallback)
{
    // A folder there is the reason whatever else the attempt left in errno: Qt refuses to write
    // one itself (QSaveFile checks for it), before any system call could say so.
    struct stat found {};
    if (::stat(QFile::encodeName(path).constData(), &found) == 0 && S_ISDIR(found.st_mode)) {
        return EISDIR;
    }
    return error != 0 ? error : fallback;
}

bool DataFile::isAbsent() const
{
    struct stat found {};
    return ::stat(QFile::encodeName(m_path).constData(), &found) != 0 &&
           (errno == ENOENT || errno == ENOTDIR);
}

std::optional<QByteArray> DataFile::readBytes()
{
    RegularFile::Result file = RegularFile::read(m_path, kMaximumReadBytes);
    if (file.status == RegularFile::Status::missing) {
        return std::nullopt;
    }
    if (!file.ok()) {
        markUnreadable(file.error, file.problem);
        return std::nullopt;
    }
    return std::move(file.bytes);
}

void DataFile::markUnreadable(const QString& reason, FileProblem problem)
{
    m_unreadable = true;
    m_readProblem = problem.isSet()
                        ? std::move(problem)
                        : FileProblem{FileProblem::Kind::unexpectedContent, m_path, 0, -1, reason};
    qWarning().noquote() << QStringLiteral("Quorlin: %1 is unreadable (%2); using defaults and %3")
                                .arg(QFileInfo(m_path).fileName(), reason,
                                     m_use == Use::readOnly
                                         ? QStringLiteral("leaving the file as it is")
                                         : QStringLiteral("keeping the file aside before the next save"));
    UnreadableDataFiles::shared().report(m_path, m_readProblem, keeping());
}

UnreadableDataFiles::Keeping DataFile::keeping() const
{
    return m_use == Use::readOnly ? UnreadableDataFiles::Keeping::inPlace
                                  : UnreadableDataFiles::Keeping::asideBeforeWrite;
}

void DataFile::markPartlyUnreadable(const QString& reason)
{
    m_unreadable = true;
    qWarning().noquote() << QStringLiteral("Quorlin: some values of %1 are unreadable (%2); they take their "
                                           "defaults and the file is kept aside before the next save")
                                .arg(QFileInfo(m_path).fileName(), reason);
    UnreadableDataFiles::shared().report(
        m_path, FileProblem{FileProblem::Kind::unexpectedContent, m_path, 0, -1, reason}, keeping());
}

QString DataFile::asidePath(const QString& path, const QDateTime& when)
{
    return path + QStringLiteral(".unreadable-") +
           when.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

bool DataFile::hasKeptAside(const QString& path, const QString& mark)
{
    const QFileInfo file(path);
    // Links and odd entries are moved aside as they are, so every kind of entry counts.
    return !file.dir()
                .entryList({file.fileName() + QLatin1Char('.') + mark + QStringLiteral("-*")},
                           QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty();
}

namespace {

// Renames `from` to `to` unless something (even a dangling link) is at `to`; errno is EEXIST then.
// A rename never copies: the file may be gigabytes, and a copy could fail halfway.
bool dataFileRenameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system that cannot refuse to replace: checked first, which leaves only the moment
    // between the check and the rename open.
    struct stat existing {};
    if (::lstat(to.constData(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

bool DataFile::moveAside(QString* error)
{
    // The path itself, not what a link there leads to: a link that leads nowhere (or to itself) is
    // what the user had there, and is moved aside like any file.
    const QByteArray from = QFile::encodeName(m_path);
    struct stat found {};
    if (::lstat(from.constData(), &found) != 0 && errno == ENOENT) {
        m_unreadable = false; // someone removed it meanwhile: nothing left to protect
        return true;
    }
    const bool isLink = S_ISLNK(found.st_mode);
    const QString base = asidePath(m_path, m_clock());
    QString target = base;
    bool moved = false;
    for (int n = 2; n < 1000; ++n) {
        if (dataFileRenameWithoutReplacing(from, QFile::encodeName(target))) {
            moved = true;
            break;
        }
        if (errno != EEXIST) {
            break;
        }
        target = base + QStringLiteral("-%1").arg(n);
    }
    if (!moved) {
        const int code = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(code));
        const QString message =
            QStringLiteral("could not keep the unreadable %1 aside (%2)").arg(m_path, reason);
        qWarning().noquote() << QStringLiteral("Quorlin: %1; not writing over it").arg(message);
        return failWrite(error, message, FileProblem{FileProblem::Kind::notKeptAside, m_path, code, -1, {}});
    }
    qWarning().noquote() << QStringLiteral("Quorlin: kept the unreadable %1 %2 as %3")
                                .arg(isLink ? QStringLiteral("symbolic link") : QStringLiteral("file"),
                                     QFileInfo(m_path).fileName(), QFileInfo(target).fileName());
    m_keptAside = target;
    UnreadableDataFiles::shared().keptAside(m_path, target);
    m_unreadable = false;
    return true;
}

bool DataFile::failWrite(QString* error, const QString& message, FileProblem problem)
{
    if (error) {
        *error = message;
    }
    m_writeProblem = std::move(problem);
    return false;
}

bool DataFile::write(const QByteArray& bytes, QString* error)
{
    m_writeProblem = {};
    QString refusal;
    if (!DataWriteGate::shared().admit(m_path, &refusal)) {
        return failWrite(
            error, refusal,
            FileProblem{FileProblem::Kind::notWritten, m_path, FileProblem::kHeldForBackup, -1, {}});
    }
    if (m_unreadable && !moveAside(error)) {
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder)) {
        const int code = errno != 0 ? errno : EACCES;
        return failWrite(error, QStringLiteral("could not create %1").arg(folder),
                         FileProblem{FileProblem::Kind::folderNotMade, folder, code, -1, {}});
    }
    QSaveFile file(m_path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int code = failedOpenReason(m_path, errno, EACCES);
        return failWrite(error, file.errorString(),
                         FileProblem{FileProblem::Kind::notWritten, m_path, code, -1, {}});
    }
    // QSaveFile::commit() renames the temporary file over the old one even when its last flush
    // failed, so a full disk or a file-size limit would leave a cut file in place of a whole one.
    // Every byte is pushed out and synced here first; on any failure the temporary file is dropped
    // and the old file stays as it was. Qt reports a refused flush as "Unknown error", so the
    // system's reason is given instead.
    QString failure;
    int code = 0;
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fdatasync(file.handle()) != 0) {
        code = errno != 0 ? errno : EIO;
        failure = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    }
    if (!failure.isEmpty()) {
        file.cancelWriting();
        return failWrite(error, QStringLiteral("could not write %1: %2").arg(m_path, failure),
                         FileProblem{FileProblem::Kind::notWritten, m_path, code, -1, {}});
    }
    errno = 0;
    if (!file.commit()) {
        code = errno != 0 ? errno : EIO;
        return failWrite(error, file.errorString(),
                         FileProblem{FileProblem::Kind::notWritten, m_path, code, -1, {}});
    }
    return true;
}

bool DataFile::remove(QString* error)
{
    if (!DataWriteGate::shared().admit(m_path, error)) {
        return false;
    }
    if (m_unreadable) {
        return moveAside(error);
    }
    QFile file(m_path);
    if (!file.exists() || file.remove()) {
        return true;
    }
    if (error) {
        *error = file.errorString();
    }
    return false;
}

bool DataFile::writeJson(const QJsonValue& value, QString* error)
{
    return write(QuorlinJson::encode(value), error);
}
