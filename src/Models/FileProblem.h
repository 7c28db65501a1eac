#pragma once

#include "Models/AppLanguage.h"

#include <QString>

// What went wrong with a file, kept apart from its wording, so that the interface says it in its
// own language: the system's error number, the place in a text that is not JSON, the kind of entry
// found where a file was expected. Logs keep their own English lines; this is what the user reads.
struct FileProblem {
    enum class Kind {
        none,
        notRegular,        // a named pipe, device, socket or folder where a file was expected
        tooLarge,          // over the reader's limit
        notReadable,       // the system refused the read (`code`)
        notJSON,           // not JSON at all (`offset`: the byte where reading stopped, or -1)
        unexpectedContent, // JSON, but not what the reader expects (`detail`: the reader's words)
        notWritten,        // the system refused the write (`code`)
        folderNotMade,     // the folder of the file could not be made (`code`)
        notKeptAside,      // an unreadable file could not be moved aside, so it was not written over
        notListed,         // a folder whose entries could not be listed
        notDeleted,        // the system refused to delete the file (`code`)
        notCopied,         // a copy of the file (or folder) could not be made
        notMovedInto,      // a finished folder could not be moved to `path`
    };

    // The `code` of a write held back because the update backup has not been made.
    static constexpr int kHeldForBackup = -1;

    Kind kind = Kind::none;
    QString path;
    int code = 0;
    qint64 offset = -1;
    QString detail;

    bool isSet() const { return kind != Kind::none; }
    // One sentence (or two) naming the file by its path.
    QString text(AppLanguage language) const;
    // The system's reason for an error number, in words ("no space left on the disk").
    static QString systemReason(int code, AppLanguage language);

    bool operator==(const FileProblem&) const = default;
};
