#include "Platform/Linux/ProcessIdentity.h"

#include <QFile>
#include <QFileInfo>

std::optional<ProcessIdentity> ProcessIdentity::read(qint32 processId)
{
    if (processId <= 0) {
        return std::nullopt;
    }
    const QString folder = QStringLiteral("/proc/%1").arg(processId);
    QFile stat(folder + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = stat.readAll();
    const std::optional<quint64> startTime = startTimeFromStat(text);
    if (!startTime || hasEnded(text)) {
        return std::nullopt;
    }
    return ProcessIdentity{processId, *startTime, QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget()};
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
