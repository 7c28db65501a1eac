#include "Core/SharedCommandPolicy.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeInstalledApplications.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

using Kind = WorkflowStep::Kind;

WorkflowDefinition shareable(const QString& name = "X")
{
    WorkflowDefinition definition;
    definition.id = "user.shared";
    definition.name = name;
    definition.keywords = {"x"};
    definition.steps = {
        {Kind::openURL, "https://example.com/?q={query}"}, {Kind::wait, "1.2"}, {Kind::pasteText, "{query}"}};
    return definition;
}

QByteArray bytesOf(const WorkflowDefinition& definition)
{
    return WorkflowDocument::encodedBytes(definition);
}

std::optional<WorkflowStoreError> errorOf(const std::variant<WorkflowDefinition, WorkflowStoreError>& result)
{
    if (const auto* error = std::get_if<WorkflowStoreError>(&result)) {
        return *error;
    }
    return std::nullopt;
}

class SharedCommandFilesTest : public TemporaryHomeTest {
protected:
    QStringList filesOnDisk() const
    {
        return QDir(m_home.dataFolder() + "/Workflows").entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(SharedCommandFilesTest, ExportClearsTheImportMarkers)
{
    auto definition = shareable();
    definition.importedFromFile = true;
    definition.importRunConfirmed = true;
    definition.importApprovedDigest = "abc";
    definition.acceptsAnyInput = true;
    definition.globalShortcut = "command+option+x";
    const auto exported = WorkflowStore::exportData(definition);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(exported));
    const QJsonObject object = QJsonDocument::fromJson(std::get<QByteArray>(exported)).object();
    EXPECT_FALSE(object.value("importedFromFile").toBool(true));
    EXPECT_FALSE(object.value("importRunConfirmed").toBool(true));
    EXPECT_FALSE(object.contains("importApprovedDigest"));
    EXPECT_TRUE(object.value("acceptsAnyInput").toBool());
    EXPECT_EQ(object.value("globalShortcut").toString(), "command+option+x");

    const auto unnamed = WorkflowStore::exportData(shareable(""));
    ASSERT_TRUE(std::holds_alternative<WorkflowStoreError>(unnamed));
    EXPECT_EQ(*std::get<WorkflowStoreError>(unnamed).validationError(), WorkflowValidationError::emptyName);
}

TEST_F(SharedCommandFilesTest, PreviewReportsRefusalsBeforeOtherFaults)
{
    WorkflowStore store(m_home.dataFolder());
    const QStringList before = filesOnDisk();

    for (const QByteArray& bytes : {QByteArray("not json"), QByteArray("[]"), QByteArray("{\"id\":\"a\"}")}) {
        const auto error = errorOf(store.previewImport(bytes));
        ASSERT_TRUE(error && error->transferError());
        EXPECT_EQ(error->transferError()->kind(), WorkflowTransferError::invalidFile);
    }
    auto future = shareable();
    future.schemaVersion = 9;
    EXPECT_EQ(*errorOf(store.previewImport(bytesOf(future)))->validationError(),
              WorkflowValidationError::unsupportedSchemaVersion(9));

    auto script = shareable("");
    script.steps = {{Kind::runApprovedScript, "run.sh"}};
    EXPECT_EQ(errorOf(store.previewImport(bytesOf(script)))->transferError()->kind(),
              WorkflowTransferError::scriptImportNotAllowed);

    auto upper = shareable();
    upper.id = "User.Shared";
    EXPECT_EQ(*errorOf(store.previewImport(bytesOf(upper)))->validationError(),
              WorkflowValidationError::invalidIdentifier);

    // An application the desktop calls a terminal is one, whatever its name.
    FakeInstalledApplications applications;
    applications.terminals.insert(m_home.dataHome() + "/applications/my-shell.desktop");
    store.setImportPolicy(WorkflowStore::sharedCommandPolicy(
        [&](const QString& path) { return applications.isTerminal(path); }));
    auto terminal = shareable();
    terminal.steps = {{Kind::openApplication, m_home.dataHome() + "/applications/my-shell.desktop"},
                      {Kind::pasteText, "ls"}};
    EXPECT_EQ(errorOf(store.previewImport(bytesOf(terminal)))->transferError()->kind(),
              WorkflowTransferError::terminalInputNotAllowed);

    const auto preview = store.previewImport(bytesOf(shareable()));
    ASSERT_TRUE(std::holds_alternative<WorkflowDefinition>(preview));
    EXPECT_EQ(std::get<WorkflowDefinition>(preview), shareable());
    EXPECT_TRUE(store.workflows().isEmpty());
    EXPECT_EQ(filesOnDisk(), before);
}

TEST_F(SharedCommandFilesTest, ImportsAreNewUnconfirmedCommandsWithUniqueNames)
{
    WorkflowStore store(m_home.dataFolder());
    auto own = shareable();
    own.id = "user.own";
    ASSERT_EQ(store.add(own), std::nullopt);

    auto file = shareable();
    file.acceptsAnyInput = true;
    file.globalShortcut = "command+option+x";
    file.isEnabled = false;
    file.importRunConfirmed = true;
    file.importApprovedDigest = "abc";
    QStringList names;
    QSet<QString> ids;
    for (int i = 0; i < 3; ++i) {
        const auto imported = store.importWorkflow(bytesOf(file));
        ASSERT_TRUE(std::holds_alternative<WorkflowDefinition>(imported));
        const auto& stored = std::get<WorkflowDefinition>(imported);
        names.append(stored.name);
        ids.insert(stored.id);
        EXPECT_TRUE(QRegularExpression("^user\\.imported\\.[0-9a-f-]{36}$").match(stored.id).hasMatch());
        EXPECT_FALSE(stored.acceptsAnyInput);
        EXPECT_FALSE(stored.globalShortcut);
        EXPECT_TRUE(stored.isEnabled);
        EXPECT_TRUE(stored.importedFromFile);
        EXPECT_FALSE(stored.importRunConfirmed);
        EXPECT_FALSE(stored.importApprovedDigest);
        EXPECT_EQ(stored.steps, file.steps);
    }
    EXPECT_EQ(names, QStringList({"X（読み込み）", "X（読み込み）2", "X（読み込み）3"}));
    EXPECT_EQ(ids.size(), 3);
    ASSERT_EQ(store.workflows().size(), 4);
    EXPECT_EQ(store.workflows().last().name, "X（読み込み）3");

    WorkflowStore other(m_home.dataFolder() + "/other");
    auto marked = shareable("Y（読み込み）");
    marked.id = "user.marked";
    ASSERT_EQ(other.add(marked), std::nullopt);
    const auto plain = other.importWorkflow(bytesOf(shareable("Y")));
    EXPECT_EQ(std::get<WorkflowDefinition>(plain).name, "Y");
}

TEST_F(SharedCommandFilesTest, ApprovalIsRecordedWithTheRealDigest)
{
    WorkflowStore store(m_home.dataFolder());
    const auto imported = std::get<WorkflowDefinition>(store.importWorkflow(bytesOf(shareable())));
    ASSERT_TRUE(store.markImportRunConfirmed(imported.id, imported));
    const WorkflowDefinition& stored = store.workflows().first();
    EXPECT_TRUE(stored.importRunConfirmed);
    EXPECT_EQ(stored.importApprovedDigest, SharedCommandPolicy::approvalDigest(shareable()));

    WorkflowStore reloaded(m_home.dataFolder());
    EXPECT_EQ(reloaded.workflows().first().importApprovedDigest, stored.importApprovedDigest);
}

TEST_F(SharedCommandFilesTest, LargeFilesAreRefusedBeforeReading)
{
    const QByteArray padding(WorkflowStore::maximumSharedFileSize, ' ');
    const QString big = m_home.writeFile("big.quorlin-workflow.json", bytesOf(shareable()) + padding);
    const QString fine = m_home.writeFile("fine.quorlin-workflow.json", bytesOf(shareable()));

    const auto refused = WorkflowStore::readSharedFile(big);
    ASSERT_TRUE(std::holds_alternative<WorkflowStoreError>(refused));
    const WorkflowStoreError& error = std::get<WorkflowStoreError>(refused);
    EXPECT_EQ(error.transferError()->kind(), WorkflowTransferError::fileTooLarge);
    EXPECT_TRUE(error.errorDescription(AppLanguage::japanese).contains("1MB"));

    const auto read = WorkflowStore::readSharedFile(fine);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
    WorkflowStore store(m_home.dataFolder());
    EXPECT_TRUE(std::holds_alternative<WorkflowDefinition>(store.previewImport(std::get<QByteArray>(read))));
    EXPECT_EQ(errorOf(store.previewImport(bytesOf(shareable()) + padding))->transferError()->kind(),
              WorkflowTransferError::fileTooLarge);

    EXPECT_TRUE(std::holds_alternative<WorkflowStoreError>(
        WorkflowStore::readSharedFile(m_home.home() + "/missing")));
}

TEST_F(SharedCommandFilesTest, AFifoNamedByTheFileOrByItsCommandIsRefusedWithoutWaiting)
{
    // Nothing ever writes into these FIFOs: any blocking open or read would hang the test.
    const QString shared = m_home.home() + "/shared.quorlin-workflow.json";
    const QString entry = m_home.dataHome() + "/applications/evil.desktop";
    ASSERT_TRUE(QDir().mkpath(m_home.dataHome() + "/applications"));
    for (const QString& fifo : {shared, entry}) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    }
    EXPECT_TRUE(std::holds_alternative<WorkflowStoreError>(WorkflowStore::readSharedFile(shared)));

    WorkflowStore store(m_home.dataFolder());
    auto named = shareable();
    named.steps = {{Kind::openApplication, entry}, {Kind::pasteText, "{query}"}};
    EXPECT_TRUE(std::holds_alternative<WorkflowDefinition>(store.previewImport(bytesOf(named))));
}

} // namespace
