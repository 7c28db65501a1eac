#pragma once

#include <QString>

#include <optional>

// What tells one process apart from a later one that got the same id: its start time (never
// shared by two processes with one id) and its executable.
struct ProcessIdentity {
    qint32 processId = 0;
    quint64 startTime = 0;  // field 22 of /proc/PID/stat, clock ticks since boot
    QString executablePath; // empty when /proc/PID/exe cannot be read (another user's process)

    // None when the process does not exist, has ended (a zombie waiting for its parent counts as
    // ended) or /proc cannot be read.
    static std::optional<ProcessIdentity> read(qint32 processId);
    // The start time out of the text of /proc/PID/stat; none when the text is malformed.
    static std::optional<quint64> startTimeFromStat(const QByteArray& stat);
    // Whether the text of /proc/PID/stat shows an ended process (state Z or X).
    static bool hasEnded(const QByteArray& stat);
};
