#pragma once

#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"

#include <QString>

#include <memory>
#include <optional>

class DataFile;

// The command builder's session file, "workflow-builder-session.json" in the data folder: written
// whole at each of the builder's fixed moments and read back when the commands page is built. A file
// that cannot be read (damaged, a link to itself, a FIFO) is kept aside before the next save, as
// every store does; copies of the store share the file, so a copy that saves knows what was read.
class WorkflowBuilderSessionStore {
public:
    static constexpr const char* fileName = "workflow-builder-session.json";

    explicit WorkflowBuilderSessionStore(QString filePath);
    static WorkflowBuilderSessionStore inDataFolder(const QString& dataFolder);

    QString filePath() const;

    // Writes atomically, creating the folder first. A failure is only logged and leaves the old
    // file as it was: the builder keeps its state in memory and carries on. True when written.
    bool save(const WorkflowBuilderSessionSnapshot& snapshot) const;
    // The stored session; absent when the file is missing, unreadable or not a whole session.
    std::optional<WorkflowBuilderSessionSnapshot> load() const;

private:
    std::shared_ptr<DataFile> m_file;
};
