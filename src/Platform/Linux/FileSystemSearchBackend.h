#pragma once

#include "Platform/FileSearchBackend.h"

#include <chrono>

// Evaluates file-search predicates by walking the folders: breadth first (shallow paths first),
// hidden entries and excluded folders skipped, symbolic links listed but never entered, stopped
// after `maximumResults` paths or the time limit (then what was found so far is the answer).
// Used from one thread at a time.
class FileSystemSearchBackend : public FileSearchBackend {
public:
    explicit FileSystemSearchBackend(std::chrono::milliseconds timeLimit = std::chrono::seconds(4));

    std::optional<QStringList> paths(const FileSearchRequest& request) override;

private:
    std::chrono::milliseconds m_timeLimit;
};
