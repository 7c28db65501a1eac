#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One request to the file search backend: a predicate in the program's query language, over
// folders. The language is what `FileSearchQuery` and `LauncherFileType` build: clauses
// `kMDItemFSName == '*piece*'cd` (name contains, case- and diacritic-insensitive; `\` escapes),
// `kMDItemFSName == '*.ext'c` (name ends with, case-insensitive) and
// `kMDItemFSContentChangeDate >= $time.today(-N)` (changed since the start of the day N days
// ago), joined with `&&` and `||` and grouped with parentheses.
struct FileSearchRequest {
    QString predicate;
    QStringList folders;
    QStringList excludedPaths;      // folder entries: a path prefix (with "/") or a folder name
    QStringList excludedExtensions; // ".PDF", "pdf" and "pdf." all mean pdf
    int maximumResults = 2000;      // paths kept, excluded ones not counted
};

// Finds files and folders whose names satisfy a predicate. Blocking: the file search service
// calls it on its own worker thread, one request at a time.
class FileSearchBackend {
public:
    virtual ~FileSearchBackend() = default;

    // The matching paths below the folders (the folders themselves excluded), excluded paths left
    // out, at most `maximumResults`; absent when the search failed (for example a predicate the
    // backend cannot read).
    virtual std::optional<QStringList> paths(const FileSearchRequest& request) = 0;
};
