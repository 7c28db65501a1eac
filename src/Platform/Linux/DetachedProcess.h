#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Programs started on their own, as a desktop starts an application: in a session of their own,
// with this process's environment, every signal at its default and none of its open files but the
// standard input, output and error, and reaped when they end.
// Starting one never copies this process's memory: a fork of a program that holds a large index
// stalls the caller longer the more it holds, where this costs the same whatever it holds.
namespace DetachedProcess {
// Starts `program` (a path) with `arguments` in `workingDirectory` (empty: this one). Its process
// id, or nothing when it could not be started (missing, not executable, no such folder; errno
// says which).
std::optional<qint64> start(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory = {});
// The same, and `ended` (called on the main thread; started from the main thread only) gets the
// program's exit code when it ends, or -1 when a signal ended it.
std::optional<qint64> start(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory, std::function<void(int exitCode)> ended);
} // namespace DetachedProcess
