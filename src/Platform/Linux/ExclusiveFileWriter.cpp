/*
 * Gives a finished temporary file its final name in one exclusive step: a rename that refuses a
 * taken name or, where that is not supported, a hard link. Either fails with EEXIST, so there is
 * no gap between checking the name and taking it.
 */
#include "Platform/Linux/ExclusiveFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ExclusiveFileWriter {

Outcome writeNew(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.quorlin-XXXXXX.tmp"));
    errno = 0;
    if (!temporary.open()) {
        return {Result::failed, temporary.errorString(), errno};
    }
    // Synced before the rename, so the name does not appear ahead of bytes still waiting to reach
    // the disk.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0) {
        return {Result::failed, temporary.errorString(), errno};
    }
    temporary.close();
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    int status = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (status != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // File systems without an exclusive rename still refuse a hard link over a taken name.
        status = ::link(from.constData(), to.constData());
        // The file now has two names; auto-remove stays on and takes away only the temporary one.
        if (status == 0) {
            return {Result::written, {}};
        }
    }
    if (status == 0) {
        temporary.setAutoRemove(false);
        return {Result::written, {}};
    }
    if (errno == EEXIST) {
        return {Result::nameTaken, {}};
    }
    // Copied first, as building the message may change errno.
    const int code = errno;
    return {Result::failed, QString::fromLocal8Bit(std::strerror(code)), code};
}

} // namespace ExclusiveFileWriter
