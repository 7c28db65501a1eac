#include "Platform/Linux/ProcessIdentity.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

std::optional<ProcessIdentity> ProcessIdentity::read(qint32 processId)
{
    if (processId <= 0) {
        return std::nullopt;
    }
    // Plain system calls: listing the running applications reads this for every window on each
    // key of the quit query, where Qt's file classes cost several times more.
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(processId));
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    QByteArray text;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(file, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer, n);
    }
    ::close(file);
    const std::optional<quint64> startTime = startTimeFromStat(text);
    if (!startTime || hasEnded(text)) {
        return std::nullopt;
    }
    // Unreadable for another user's process: the executable stays unknown.
    std::snprintf(path, sizeof path, "/proc/%d/exe", int(processId));
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path, target, sizeof target);
    const QString executable =
        length > 0 ? QDir::cleanPath(QFile::decodeName(QByteArray(target, qsizetype(length)))) : QString();
    return ProcessIdentity{processId, *startTime, executable};
}

std::optional<quint64> ProcessIdentity::startTimeFromStat(const QByteArray& stat)
{
    // "PID (COMMAND) S ..." where COMMAND may hold spaces and parentheses: count fields after the
    // last ")". The state is field 3, the start time field 22.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    constexpr int startTimeAfterCommand = 22 - 3;
    if (fields.size() <= startTimeAfterCommand) {
        return std::nullopt;
    }
    bool ok = false;
    const quint64 value = fields[startTimeAfterCommand].toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

bool ProcessIdentity::hasEnded(const QByteArray& stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    const QByteArray state = close < 0 ? QByteArray() : stat.mid(close + 1).trimmed().left(1);
    return state == "Z" || state == "X";
}
