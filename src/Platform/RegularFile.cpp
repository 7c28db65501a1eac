#include "Platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

Result failure(Status status, const QString& error, FileProblem problem)
{
    Result result;
    result.status = status;
    result.error = error;
    result.problem = std::move(problem);
    return result;
}

Result systemFailure(const QString& path, int code)
{
    return failure(code == ENOENT || code == ENOTDIR ? Status::missing : Status::failed,
                   QString::fromLocal8Bit(std::strerror(code)),
                   FileProblem{FileProblem::Kind::notReadable, path, code, -1, {}});
}

Result notRegular(const QString& path)
{
    return failure(Status::notRegular, QStringLiteral("%1 is not a regular file").arg(path),
                   FileProblem{FileProblem::Kind::notRegular, path, 0, -1, {}});
}

Result tooLarge(const QString& path)
{
    return failure(Status::tooLarge, QStringLiteral("%1 is too large").arg(path),
                   FileProblem{FileProblem::Kind::tooLarge, path, 0, -1, {}});
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result read(const QString& path, qint64 maximumSize)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        return systemFailure(path, errno);
    }
    if (!S_ISREG(before.st_mode)) {
        return notRegular(path);
    }
    // O_NONBLOCK: should the path have become a FIFO since the check, opening it must not wait
    // for a writer.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return systemFailure(path, errno);
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        return systemFailure(path, errno);
    }
    if (!S_ISREG(opened.st_mode)) {
        return notRegular(path);
    }
    if (opened.st_size > maximumSize) {
        return tooLarge(path);
    }
    Result result;
    result.bytes.reserve(qsizetype(opened.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return systemFailure(path, errno);
        }
        if (count == 0) {
            break;
        }
        // Checked while reading too: the file may grow after fstat.
        if (result.bytes.size() + count > maximumSize) {
            return tooLarge(path);
        }
        result.bytes.append(buffer, qsizetype(count));
    }
    result.status = Status::read;
    return result;
}

} // namespace RegularFile
