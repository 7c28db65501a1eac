#include "Services/WorkflowBuilderSessionStore.h"
#include "Platform/ChildProcess.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QStringList s_log;

void capture(QtMsgType, const QMessageLogContext&, const QString& line)
{
    s_log.append(line);
}

WorkflowBuilderSessionSnapshot snapshotNamed(const QString& name)
{
    WorkflowDefinition workflow;
    workflow.id = "user.a";
    workflow.name = name;
    workflow.steps = {{WorkflowStep::Kind::wait, "1"}};
    WorkflowBuilderDraft draft(workflow);
    draft.steps[0].id = QUuid("{0f6c1d52-6a47-4e8b-9d55-3a0e2b6c7f10}");
    return {draft, workflow, {}};
}

} // namespace

TEST(WorkflowBuilderSessionStoreTest, WritesIntoAMissingFolderAndReadsBack)
{
    QTemporaryDir folder;
    const auto store = WorkflowBuilderSessionStore::inDataFolder(folder.filePath("new/data"));
    EXPECT_FALSE(store.load());
    ASSERT_TRUE(store.save(snapshotNamed("A")));
    EXPECT_EQ(store.load(), snapshotNamed("A"));
    EXPECT_TRUE(store.filePath().endsWith("/new/data/workflow-builder-session.json"));
}

// The builder's writer: saves return at once, the file ends on the last snapshot handed in, and a
// writer going away (the page closing, the program quitting) first writes what still waits.
TEST(WorkflowBuilderSessionStoreTest, TheWriterEndsOnTheLastSnapshotAndWritesWhatWaitsWhenItGoes)
{
    QTemporaryDir folder;
    const WorkflowBuilderSessionStore store(folder.filePath("session.json"));
    {
        WorkflowBuilderSessionWriter writer(store);
        for (const char* name : {"A", "B", "C"}) {
            writer.save(snapshotNamed(name));
        }
        EXPECT_TRUE(writer.isPending());
        writer.flush();
        EXPECT_FALSE(writer.isPending());
        EXPECT_EQ(store.load(), snapshotNamed("C"));
        writer.save(snapshotNamed("D"));
    }
    EXPECT_EQ(store.load(), snapshotNamed("D"));
}

TEST(WorkflowBuilderSessionStoreTest, AFailedWriteIsLoggedAndKeepsTheOldFile)
{
    QTemporaryDir folder;
    const WorkflowBuilderSessionStore store(folder.filePath("session.json"));
    ASSERT_TRUE(store.save(snapshotNamed("old")));
    const QByteArray old = readWholeFile(store.filePath());
    // A disk that refuses the new, longer session's bytes (a file-size limit, which holds for root
    // too; set in a copy of this process): the write fails, says so, and the old file stays whole.
    const int code = runInChild([&] {
        limitFileSize(rlim_t(old.size()));
        s_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        const bool saved = store.save(snapshotNamed("new, and longer than the old one"));
        // The same through the writer that works off the main thread.
        WorkflowBuilderSessionWriter writer(store);
        writer.save(snapshotNamed("newer, and longer than the old one"));
        writer.flush();
        const bool pending = writer.isPending();
        qInstallMessageHandler(previous);
        if (saved || !pending) {
            return 1;
        }
        if (s_log.size() != 2 || !std::all_of(s_log.cbegin(), s_log.cend(), [](const QString& line) {
                return line.startsWith("Quorlin: unable to preserve workflow builder draft: ");
            })) {
            return 2;
        }
        return 0;
    });
    EXPECT_EQ(code, 0) << "1: saved beyond the limit, 2: not logged once each";
    EXPECT_EQ(readWholeFile(store.filePath()), old);
    EXPECT_EQ(store.load(), snapshotNamed("old"));
}

TEST(WorkflowBuilderSessionStoreTest, AnUndecodableFileIsNoSession)
{
    QTemporaryDir folder;
    const WorkflowBuilderSessionStore store(folder.filePath("session.json"));
    QFile file(store.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"cachedDrafts\": ");
    file.close();
    EXPECT_FALSE(store.load());
}
