#pragma once

#include "Core/Clock.h"
#include "Core/JsonRead.h"
#include "Platform/UnreadableDataFiles.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

// One data file owned by one store. Writes are whole-file and atomic (a temporary file renamed
// over the old one), so a reader sees either the old or the new content. A file the store could
// not read is never overwritten: before the first write after such a read it is renamed (never
// copied) to "NAME.unreadable-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when that name is taken; an
// existing file of that name is never replaced), and if it cannot be moved the write is refused. A
// symbolic link there that leads to itself is moved aside as it is, link and all. Writes and
// removals wait for the update backup (DataWriteGate) while it copies the file.
class DataFile {
public:
    // A file its reader never writes (read once, or only to take over its content elsewhere): when
    // it is unreadable it stays where it is, and the user is told so.
    enum class Use { readAndWrite, readOnly };

    explicit DataFile(QString path, Clock clock = systemClock(), Use use = Use::readAndWrite);

    // Far above anything a store writes: at ten times a heavy user's data the largest file,
    // usage.json, is about 9 MB (40,000 records), 38 MB were every record at its 30 query keys;
    // even a full activity history of 100,000-character texts stays under it. A bigger file is
    // refused before any byte is read: reading gigabytes would take a minute and as much memory,
    // only to find it unreadable.
    static constexpr qint64 kMaximumReadBytes = qint64(512) * 1024 * 1024;

    QString path() const { return m_path; }
    // Nothing is there, or a link there leads to nothing (a write then makes the file it names).
    // Anything else is there, even when it cannot be read (a link to itself, a FIFO, a folder, a
    // file without permission): the store reads it, finds it unreadable, keeps its defaults for the
    // run and moves the entry aside before its first write, as for a damaged file.
    bool isAbsent() const;

    // The whole content, or absent when there is no file. A file that exists but cannot be read,
    // is not a regular file (a FIFO would block the read for ever) or holds more than
    // kMaximumReadBytes, is marked unreadable and gives absent too.
    std::optional<QByteArray> readBytes();

    // Reads and decodes the file. A missing file gives absent quietly; invalid JSON or a decoder's
    // JsonReadError marks the file unreadable, logs it, and gives absent.
    template <typename T> std::optional<T> readJson(const std::function<T(const QJsonValue&)>& decode)
    {
        const auto bytes = readBytes();
        if (!bytes) {
            return std::nullopt;
        }
        try {
            return decode(JsonRead::parse(*bytes));
        } catch (const JsonReadError& error) {
            markUnreadable(error.message(), error.problem(m_path));
            return std::nullopt;
        }
    }

    void markUnreadable(const QString& reason, FileProblem problem = {});
    // Some values of the file could not be read and take their defaults while the rest is used;
    // the file is kept aside before the next write all the same, and the user is told.
    void markPartlyUnreadable(const QString& reason);
    bool isMarkedUnreadable() const { return m_unreadable; }
    // Where the unreadable file was moved, once it has been.
    QString keptAsidePath() const { return m_keptAside; }
    // Why the file was found unreadable, for the user; unset when it was read.
    const FileProblem& readProblem() const { return m_readProblem; }
    // Why the last write failed, for the user; unset after a write that succeeded.
    const FileProblem& writeProblem() const { return m_writeProblem; }

    // Creates the folder (with its parents) and replaces the file atomically with `bytes`. When the
    // disk refuses any byte (full, or over a size limit) it fails and the old file is untouched.
    bool write(const QByteArray& bytes, QString* error = nullptr);
    // Deletes the file; one marked unreadable is moved aside instead, so nothing is lost.
    bool remove(QString* error = nullptr);
    // Encodes with the shared JSON writer and writes.
    bool writeJson(const QJsonValue& value, QString* error = nullptr);

    // Why opening `path` failed: EISDIR when a folder is there, else `error` (errno after the
    // attempt) when the system gave one, else `fallback`.
    static int failedOpenReason(const QString& path, int error, int fallback);

    // "NAME.unreadable-YYYYMMDD-HHMMSS" for the given local time.
    static QString asidePath(const QString& path, const QDateTime& when);
    // Whether a file once found unreadable at `path` still lies beside it under its kept-aside name
    // (the user has neither put it back nor removed it). Given `mark`, whether a copy its owner kept
    // as "NAME.<mark>-…" lies there instead.
    static bool hasKeptAside(const QString& path, const QString& mark = QStringLiteral("unreadable"));

private:
    bool moveAside(QString* error);
    UnreadableDataFiles::Keeping keeping() const;
    bool failWrite(QString* error, const QString& message, FileProblem problem);

    QString m_path;
    Clock m_clock;
    Use m_use;
    bool m_unreadable = false;
    QString m_keptAside;
    FileProblem m_readProblem;
    FileProblem m_writeProblem;
};
