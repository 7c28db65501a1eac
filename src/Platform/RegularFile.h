#pragma once

#include "Models/FileProblem.h"

#include <QByteArray>
#include <QString>

#include <limits>

// Reads a file only when it is a plain file. A FIFO, socket or device put where a data file, a
// desktop entry or a shared command's path is expected would block the read for ever or feed it
// without end; those are refused before any byte is read. The kind is checked on the path, the
// file is opened without blocking, and the kind is checked again on the open descriptor, so a
// swap between the two steps is refused too.
namespace RegularFile {

enum class Status { read, missing, notRegular, tooLarge, failed };

struct Result {
    Status status = Status::failed;
    QByteArray bytes;
    // Why it could not be read, for logs; empty when read.
    QString error;
    // The same for the user, in the interface's language.
    FileProblem problem;

    bool ok() const { return status == Status::read; }
};

// The whole file, refused as tooLarge when it holds more than `maximumSize` bytes. Symbolic links
// are followed; what they end in must be a regular file.
Result read(const QString& path, qint64 maximumSize = std::numeric_limits<qint64>::max());

} // namespace RegularFile
