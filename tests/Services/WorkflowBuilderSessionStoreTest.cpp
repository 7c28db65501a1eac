#include "Services/WorkflowBuilderSessionStore.h"
#include "Platform/ChildProcess.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        qInstallMessageHandler(previous);
        if (saved) {
            return 1;
        }
        if (s_log.size() != 1 ||
            !s_log.first().startsWith("Quorlin: unable to preserve workflow builder draft: ")) {
            return 2;
        }
        return 0;
    });
    EXPECT_EQ(code, 0) << "1: saved beyond the limit, 2: not logged once";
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
