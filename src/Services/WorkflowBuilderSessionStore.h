#pragma once

#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class DataFile;
class DeferredFileWriter;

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
    friend class WorkflowBuilderSessionWriter;
    // The file's bytes for a snapshot; made from values only, so any thread may make them.
    static QByteArray encoded(const WorkflowBuilderSessionSnapshot& snapshot);
    static void logFailure(const QString& error);

    std::shared_ptr<DataFile> m_file;
};

// Writes the session file off the main thread: a save costs the caller a copy of the snapshot, and
// the encoding and the atomic write happen on a worker, one at a time and in order, so the file
// always ends on the last snapshot handed in. flush() returns once the file holds it; it also runs
// when the application quits and when the writer goes. A failed write is logged as save()'s is and
// tried again with the next snapshot.
class WorkflowBuilderSessionWriter : public QObject {
    Q_OBJECT

public:
    explicit WorkflowBuilderSessionWriter(WorkflowBuilderSessionStore store, QObject* parent = nullptr);
    ~WorkflowBuilderSessionWriter() override;

    void save(const WorkflowBuilderSessionSnapshot& snapshot);
    void flush();
    // A snapshot handed in is not in the file yet.
    bool isPending() const;

private:
    WorkflowBuilderSessionStore m_store;
    WorkflowBuilderSessionSnapshot m_latest;
    std::unique_ptr<DeferredFileWriter> m_writer;
};
