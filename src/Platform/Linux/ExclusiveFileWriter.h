#pragma once

#include <QByteArray>
#include <QString>

// Writes a new file whole or not at all, and never over another file: the bytes go to a hidden
// temporary file in the same folder and are then moved under their name only if that name is free.
namespace ExclusiveFileWriter {

enum class Result { written, nameTaken, failed };

struct Outcome {
    Result result = Result::failed;
    QString error; // why it failed, for the log
    int code = 0;  // the system's error number, for saying it to the user in their language
};

Outcome writeNew(const QString& path, const QByteArray& bytes);

} // namespace ExclusiveFileWriter
