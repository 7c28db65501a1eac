/*
 * Runs WorkflowStore against a temporary home and compares three views of the same commands: the
 * list in memory, the command files and the order file. Tests usually put files in place first,
 * because the store reads the folder when it is constructed, then change commands through it and
 * read the disk back directly. A second store on the same folder shows what survives a restart.
 * Write failures are produced by putting a folder where the order file belongs, and delete
 * failures by a subclass. The change calls return an empty optional on success and an error
 * otherwise.
 */
#include "Services/WorkflowStore.h"
#include "Core/JsonRead.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

using Kind = WorkflowStep::Kind;

// Builds a command that passes validation by default, thanks to its single copyText step. Tests
// that need an invalid one pass a blank name or their own steps.
WorkflowDefinition command(const QString& id, const QString& name,
                           QList<WorkflowStep> steps = {{Kind::copyText, "x"}})
{
    WorkflowDefinition definition;
    definition.id = id;
    definition.name = name;
    definition.steps = std::move(steps);
    return definition;
}

// Keeps the list's order, so comparing the result checks the arrangement as well as the
// membership.
QStringList idsOf(const QList<WorkflowDefinition>& workflows)
{
    QStringList ids;
    for (const auto& workflow : workflows) {
        ids.append(workflow.id);
    }
    return ids;
}

QStringList namesOf(const QList<WorkflowDefinition>& workflows)
{
    QStringList names;
    for (const auto& workflow : workflows) {
        names.append(workflow.name);
    }
    return names;
}

// Helpers that go to the disk without the store, so a mistake in the store's own reading or
// writing cannot hide itself.
class WorkflowStoreTest : public TemporaryHomeTest {
protected:
    QString workflowsFolder() const { return m_home.dataFolder() + "/Workflows"; }

    // Writes a command file directly, as another copy of the program or the user would.
    QString writeCommand(const QString& fileName, const WorkflowDefinition& definition) const
    {
        return writeRaw(fileName, WorkflowDocument::encodedBytes(definition));
    }
    QString writeRaw(const QString& fileName, const QByteArray& bytes) const
    {
        // The path is relative to the home folder and has to name the same place as
        // workflowsFolder(), or the store would not see the file.
        return m_home.writeFile(".local/share/Quorlin Public/Workflows/" + fileName, bytes);
    }
    // Returns the array as it stands in the file, repeated and unknown ids included, not the order
    // the store made of it.
    QStringList orderOnDisk() const
    {
        return JsonRead::strings(
            JsonRead::array(JsonRead::parse(readWholeFile(workflowsFolder() + "/.workflow-order.json")),
                            "order"),
            "order");
    }
    QStringList filesOnDisk() const
    {
        // Hidden is needed because the order file and the starter marker begin with a dot. Folders
        // are left out, and the result is sorted by name.
        return QDir(workflowsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(WorkflowStoreTest, NewDataFolderGetsTheStarterCommandsOnce)
{
    WorkflowStore store(m_home.dataFolder());
    EXPECT_TRUE(store.workflows().isEmpty());
    EXPECT_TRUE(QFileInfo(m_home.dataFolder() + "/Scripts").isDir());
    // Constructing the store already writes an order file, here an empty one.
    EXPECT_EQ(orderOnDisk(), QStringList());

    store.installInitialCommandsIfNeeded();
    const QStringList starters{"quorlin.default.google-search", "quorlin.default.chatgpt-search",
                               "quorlin.default.notion-capture", "quorlin.default.apple-note"};
    EXPECT_EQ(idsOf(store.workflows()), starters);
    EXPECT_EQ(orderOnDisk(), starters);
    // This marker is separate from the commands themselves, so it still tells that the starters
    // were installed after some of them are deleted.
    EXPECT_EQ(readWholeFile(workflowsFolder() + "/.initial-commands-v1"), QByteArray("installed\n"));
    for (const auto& starter : WorkflowStore::initialCommands()) {
        EXPECT_EQ(WorkflowStore::validate(starter), std::nullopt) << starter.id.toStdString();
        EXPECT_TRUE(QFileInfo::exists(workflowsFolder() + "/" + starter.id + ".json"));
    }

    ASSERT_EQ(store.remove("quorlin.default.apple-note"), std::nullopt);
    // A fresh store on the same folder stands for the next start: the install call finds the
    // marker and adds nothing.
    WorkflowStore again(m_home.dataFolder());
    again.installInitialCommandsIfNeeded();
    EXPECT_EQ(idsOf(again.workflows()), starters.mid(0, 3)) << "a deleted starter stays deleted";
}

TEST_F(WorkflowStoreTest, LoadsOnlyReadableValidVisibleJsonFiles)
{
    // The extension is matched without regard to case, so this is the one file of the six that
    // loads.
    writeCommand("Notes.JSON", command("notes", "Notes"));
    writeCommand(".x.json", command("hidden", "Hidden"));
    writeCommand("a.txt", command("text", "Text"));
    // 21 steps are too many for validation, though the file itself is well formed.
    QList<WorkflowStep> tooMany(21, WorkflowStep{Kind::copyText, "x"});
    const QString invalid = writeCommand("many.json", command("many", "Many", tooMany));
    const QString broken = writeRaw("broken.json", "{ not json");
    // Well-formed JSON in which "isEnabled" is the string "true" and not a boolean. It is not
    // converted, and the whole command is left out.
    const QString wrongType =
        writeRaw("wrong.json", R"({"schemaVersion":3,"id":"wrong","name":"W","description":"",
        "keywords":[],"isEnabled":"true","steps":[{"kind":"copyText","value":"x"}]})");

    WorkflowStore store(m_home.dataFolder());
    EXPECT_EQ(idsOf(store.workflows()), QStringList{"notes"});
    // Files that were not loaded stay where they are, so the user can still repair them.
    EXPECT_TRUE(QFileInfo::exists(invalid));
    EXPECT_EQ(readWholeFile(broken), QByteArray("{ not json"));
    EXPECT_TRUE(QFileInfo::exists(wrongType));
}

TEST_F(WorkflowStoreTest, OrderFileRanksListedCommandsFirstAndTheRestByName)
{
    writeCommand("a.json", command("aaa", "A"));
    writeCommand("b.json", command("bbb", "B"));
    writeCommand("c.json", command("ccc", "C"));
    // "gone" matches no command and "bbb" is listed twice. Both are passed over when ranking: bbb,
    // aaa, then the unlisted ccc.
    writeRaw(".workflow-order.json", R"(["bbb", "gone", "aaa", "bbb"])");
    WorkflowStore store(m_home.dataFolder());
    EXPECT_EQ(idsOf(store.workflows()), (QStringList{"bbb", "aaa", "ccc"}));
    EXPECT_EQ(orderOnDisk(), (QStringList{"bbb", "gone", "aaa", "bbb"}))
        << "a readable order file is not rewritten";
}

TEST_F(WorkflowStoreTest, WithoutAUsableOrderFileCommandsSortByNameAndTheOrderIsWritten)
{
    writeCommand("1.json", command("item-10", "Item 10"));
    writeCommand("2.json", command("item-9", "item 9"));
    writeCommand("3.json", command("apple", "Apple"));
    // Three cases: no order file, an object where an array is expected, and an array of numbers
    // where strings are expected.
    for (const QByteArray& order : {QByteArray(), QByteArray(R"({"order": []})"), QByteArray("[1, 2]")}) {
        // The previous pass left a valid order file behind, which would otherwise decide the order
        // in this one.
        QFile::remove(workflowsFolder() + "/.workflow-order.json");
        if (!order.isEmpty()) {
            writeRaw(".workflow-order.json", order);
        }
        WorkflowStore store(m_home.dataFolder());
        // Names compare without regard to case and with digits read as numbers: 9 comes before 10,
        // where plain text order would put "Item 10" first.
        EXPECT_EQ(namesOf(store.workflows()), (QStringList{"Apple", "item 9", "Item 10"}))
            << order.constData();
        EXPECT_EQ(orderOnDisk(), (QStringList{"apple", "item-9", "item-10"}));
    }
    // The unreadable order files were kept aside, not overwritten.
    const QStringList aside =
        QDir(workflowsFolder()).entryList({".workflow-order.json.unreadable-*"}, QDir::Files | QDir::Hidden);
    // Two and not three, since the first pass had no file to keep aside.
    EXPECT_EQ(aside.size(), 2);
}

TEST_F(WorkflowStoreTest, EmptyOrderArraySortsByName)
{
    writeCommand("1.json", command("bbb", "B"));
    writeCommand("2.json", command("aaa", "A"));
    // Readable but listing nothing, so all commands count as unlisted. The names decide, not the
    // file names: 2.json comes before 1.json.
    writeRaw(".workflow-order.json", "[]");
    WorkflowStore store(m_home.dataFolder());
    EXPECT_EQ(idsOf(store.workflows()), (QStringList{"aaa", "bbb"}));
}

TEST_F(WorkflowStoreTest, SavingAppendsNewCommandsAndRewritesEditedOnesInTheirOwnFile)
{
    // The file name differs from the id, to show that an edit goes back to the file the command
    // came from.
    const QString odd = writeCommand("my-own-name.json", command("first", "First"));
    WorkflowStore store(m_home.dataFolder());
    QSignalSpy changed(&store, &WorkflowStore::workflowsChanged);

    ASSERT_EQ(store.add(command("second", "Second")), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(workflowsFolder() + "/second.json"));
    // The id is already in the store, so add() replaces that command in its place and does not
    // append a second one.
    auto edited = command("first", "First, edited");
    ASSERT_EQ(store.add(edited), std::nullopt);

    EXPECT_EQ(namesOf(store.workflows()), (QStringList{"First, edited", "Second"}));
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(odd)), edited);
    // A file named after the id would be a duplicate of the command held in my-own-name.json.
    EXPECT_FALSE(QFileInfo::exists(workflowsFolder() + "/first.json"));
    EXPECT_EQ(orderOnDisk(), (QStringList{"first", "second"}));
    // One signal for the new command and one for the edit.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(WorkflowStoreTest, InvalidCommandIsRefusedAndNothingIsWritten)
{
    WorkflowStore store(m_home.dataFolder());
    // A name made of spaces counts as empty.
    const auto error = store.add(command("ok-id", "  "));
    ASSERT_TRUE(error.has_value());
    ASSERT_NE(error->validationError(), nullptr);
    EXPECT_EQ(error->validationError()->kind(), WorkflowValidationError::emptyName);
    // The order file comes from constructing the store, not from the refused command.
    EXPECT_EQ(filesOnDisk(), QStringList{".workflow-order.json"});
}

TEST_F(WorkflowStoreTest, FilesThatAreNotTheCommandsOwnAreNeverWrittenOver)
{
    // Both files occupy names the store would pick for the new ids: one cannot be read, the other
    // belongs to another command.
    const QString broken = writeRaw("same.json", "{ damaged");
    const QString other = writeCommand("taken.json", command("someone-else", "Someone else"));
    WorkflowStore store(m_home.dataFolder());

    ASSERT_EQ(store.add(command("same", "Same")), std::nullopt);
    ASSERT_EQ(store.add(command("taken", "Taken")), std::nullopt);

    EXPECT_EQ(readWholeFile(broken), QByteArray("{ damaged"));
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(other)).id, "someone-else");
    // The taken name gets a number: same.json is in use, so the command goes to same-2.json.
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(workflowsFolder() + "/same-2.json")).id, "same");
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(workflowsFolder() + "/taken-2.json")).id, "taken");

    WorkflowStore reloaded(m_home.dataFolder());
    // The command found at loading keeps its place ahead of the two added later, in the order they
    // were saved.
    EXPECT_EQ(idsOf(reloaded.workflows()), (QStringList{"someone-else", "same", "taken"}));
}

TEST_F(WorkflowStoreTest, ImportMarkersSurviveLaterSavesAndRefusalsWriteNothing)
{
    auto imported = command("user.imported.x1", "Imported");
    imported.importedFromFile = true;
    imported.importRunConfirmed = true;
    imported.importApprovedDigest = "abc";
    writeCommand("imported.json", imported);
    WorkflowStore store(m_home.dataFolder());

    int asked = 0;
    // The first callback of the policy is asked before an imported command is saved, and an error
    // from it stops the save. The second is left empty, as this test confirms nothing.
    store.setImportPolicy({[&](const WorkflowDefinition& definition) -> std::optional<WorkflowTransferError> {
                               ++asked;
                               if (definition.steps.first().kind == Kind::runApprovedScript) {
                                   return WorkflowTransferError::scriptImportNotAllowed;
                               }
                               return std::nullopt;
                           },
                           {}});

    // Built without any import markers, as a caller might hand it over. The store carries them
    // over from the command it already holds, so an edit cannot shed the imported status.
    auto edited = command("user.imported.x1", "Edited");
    ASSERT_EQ(store.add(edited), std::nullopt);
    EXPECT_EQ(asked, 1);
    const auto& stored = store.workflows().first();
    EXPECT_TRUE(stored.importedFromFile);
    EXPECT_TRUE(stored.importRunConfirmed);
    EXPECT_EQ(stored.importApprovedDigest, "abc");

    // Taken after the accepted edit, so the comparison below shows that the refused save left the
    // file byte for byte the same.
    const QByteArray before = readWholeFile(workflowsFolder() + "/imported.json");
    auto refused = command("user.imported.x1", "Script", {{Kind::runApprovedScript, "run.sh"}});
    const auto error = store.add(refused);
    ASSERT_TRUE(error && error->transferError());
    EXPECT_EQ(error->transferError()->kind(), WorkflowTransferError::scriptImportNotAllowed);
    EXPECT_EQ(readWholeFile(workflowsFolder() + "/imported.json"), before);
    EXPECT_EQ(store.workflows().first().name, "Edited");
}

TEST_F(WorkflowStoreTest, CommandSavedButOrderNotWrittenIsReportedAsSuch)
{
    WorkflowStore store(m_home.dataFolder());
    QFile::remove(store.orderFile());
    // A file cannot be written over a folder, so this fails whatever the permissions of the user
    // running the tests.
    ASSERT_TRUE(QDir().mkpath(store.orderFile())); // a folder where the order file belongs

    const auto error = store.add(command("saved", "Saved"));
    ASSERT_TRUE(error.has_value());
    // The command file is written before the order file. The error has to tell the two failures
    // apart, because here the command exists both on disk and in the list.
    EXPECT_TRUE(error->commandWasSaved());
    EXPECT_TRUE(error->errorDescription(AppLanguage::japanese)
                    .startsWith("コマンドは保存しましたが、並び順を保存できませんでした"));
    EXPECT_EQ(idsOf(store.workflows()), QStringList{"saved"});
    EXPECT_TRUE(QFileInfo::exists(workflowsFolder() + "/saved.json"));
}

// An edit keeps the command's place, so it leaves the order file alone, unless the order file
// could not be written before: then the edit writes it.
TEST_F(WorkflowStoreTest, AnEditWritesTheOrderFileOnlyWhenItIsBehind)
{
    WorkflowStore store(m_home.dataFolder());
    ASSERT_EQ(store.add(command("cmd-a", "A")), std::nullopt);
    ASSERT_EQ(store.add(command("cmd-b", "B")), std::nullopt);
    QFile::remove(store.orderFile());
    ASSERT_TRUE(QDir().mkpath(store.orderFile())); // the order file cannot be written now
    // Success is the proof: any attempt to write the order file would fail against the folder.
    EXPECT_EQ(store.add(command("cmd-a", "A edited")), std::nullopt) << "the order file is not touched";

    // A move has to write the order, so it fails, and the store now knows that the order file is
    // behind.
    ASSERT_TRUE(store.move("cmd-b", 0).has_value());
    // Clears the way for writing again, leaving no order file at all until the next save.
    ASSERT_TRUE(QDir().rmdir(store.orderFile()));
    ASSERT_EQ(store.add(command("cmd-a", "A edited again")), std::nullopt);
    // The failed move did not change the list, so cmd-a is still first in the order that the edit
    // writes.
    EXPECT_EQ(orderOnDisk(), (QStringList{"cmd-a", "cmd-b"}));
}

// A save goes to the file the command was read from, one file read rather than all; should that
// file hold another command by now, the command's own file is looked for, and the other is kept.
TEST_F(WorkflowStoreTest, ASaveFindsTheCommandsFileWhereverItWent)
{
    const QString own = writeCommand("cmd-a.json", command("cmd-a", "A"));
    WorkflowStore store(m_home.dataFolder());
    ASSERT_EQ(store.workflows().size(), 1);
    // Done after the store has read the folder, so the path it remembers for cmd-a now leads to
    // the file of cmd-z written next.
    ASSERT_TRUE(QFile::rename(own, workflowsFolder() + "/moved.json"));
    writeCommand("cmd-a.json", command("cmd-z", "Z"));

    ASSERT_EQ(store.add(command("cmd-a", "A edited")), std::nullopt);
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(own)).id, "cmd-z");
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(workflowsFolder() + "/moved.json")).name, "A edited");
    // A second save has to find moved.json as well, not go back to the old path.
    ASSERT_EQ(store.add(command("cmd-a", "A edited twice")), std::nullopt);
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(workflowsFolder() + "/moved.json")).name,
              "A edited twice");
    // No cmd-a-2.json: the command was found in its new file, so no new name was needed.
    EXPECT_EQ(filesOnDisk(), (QStringList{".workflow-order.json", "cmd-a.json", "moved.json"}));
}

TEST_F(WorkflowStoreTest, MoveClampsTheDestination)
{
    WorkflowStore store(m_home.dataFolder());
    for (const char* id : {"aaa", "bbb", "ccc"}) {
        ASSERT_EQ(store.add(command(id, id)), std::nullopt);
    }
    // Position 5 is past the end of three commands, so aaa lands last. In the same way, -1 below
    // becomes 0.
    ASSERT_EQ(store.move("aaa", 5), std::nullopt);
    EXPECT_EQ(idsOf(store.workflows()), (QStringList{"bbb", "ccc", "aaa"}));
    ASSERT_EQ(store.move("ccc", -1), std::nullopt);
    EXPECT_EQ(idsOf(store.workflows()), (QStringList{"ccc", "bbb", "aaa"}));
    EXPECT_EQ(orderOnDisk(), (QStringList{"ccc", "bbb", "aaa"}));

    QSignalSpy changed(&store, &WorkflowStore::workflowsChanged);
    // An unknown id is not an error, but nothing moves and no signal is sent.
    EXPECT_EQ(store.move("unknown", 0), std::nullopt);
    EXPECT_EQ(changed.count(), 0);

    // From here the order cannot be written. The move reports that and the list stays as it was,
    // so it does not show an order that would be lost on reloading.
    QFile::remove(store.orderFile());
    ASSERT_TRUE(QDir().mkpath(store.orderFile()));
    EXPECT_TRUE(store.move("aaa", 0).has_value());
    EXPECT_EQ(idsOf(store.workflows()), (QStringList{"ccc", "bbb", "aaa"})) << "the list follows the disk";
}

TEST_F(WorkflowStoreTest, RemoveDeletesEveryFileHoldingTheId)
{
    writeCommand("one.json", command("twin", "Twin"));
    writeCommand("two.json", command("twin", "Twin copy"));
    writeCommand("keep.json", command("keep", "Keep"));
    const QString broken = writeRaw("broken.json", "nope");
    WorkflowStore store(m_home.dataFolder());
    // Two files with the same id are both listed, so the twins and keep make three.
    ASSERT_EQ(store.workflows().size(), 3);

    // Deleting just one twin would let the command come back from the other file at the next
    // start.
    ASSERT_EQ(store.remove("twin"), std::nullopt);
    EXPECT_EQ(idsOf(store.workflows()), QStringList{"keep"});
    EXPECT_FALSE(QFileInfo::exists(workflowsFolder() + "/one.json"));
    EXPECT_FALSE(QFileInfo::exists(workflowsFolder() + "/two.json"));
    EXPECT_TRUE(QFileInfo::exists(broken)) << "unreadable files are never deleted";
    EXPECT_EQ(orderOnDisk(), QStringList{"keep"});
}

// Makes deletion fail in the same way on any machine, since real file permissions may not stop a
// privileged user.
class UndeletableWorkflowStore : public WorkflowStore {
public:
    using WorkflowStore::WorkflowStore;

protected:
    bool deleteFile(const QString& path, FileProblem* problem) override
    {
        *problem = {FileProblem::Kind::notDeleted, path, EACCES, -1, {}};
        return false;
    }
};

TEST_F(WorkflowStoreTest, RemoveThatCannotDeleteKeepsTheCommandAndSaysSo)
{
    writeCommand("stuck.json", command("stuck", "Stuck"));
    UndeletableWorkflowStore store(m_home.dataFolder());
    const auto error = store.remove("stuck");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->fileFailure(), WorkflowStoreError::FileFailure::notDeleted);
    EXPECT_TRUE(error->errorDescription(AppLanguage::english).contains("permission denied"));
    // The file is still there, so the command stays listed and does not vanish until the next
    // start.
    EXPECT_EQ(idsOf(store.workflows()), QStringList{"stuck"});
}

TEST_F(WorkflowStoreTest, MarkImportRunConfirmedNeedsTheApprovedSteps)
{
    auto imported = command("user.imported.y", "Imported", {{Kind::copyText, "a"}});
    imported.importedFromFile = true;
    const QString path = writeCommand("y.json", imported);
    WorkflowStore store(m_home.dataFolder());
    // The second callback makes the digest that stands for the approved content. This one reads
    // just the first step's value, so "a" gives "digest-of-a" and other fields have no effect.
    store.setImportPolicy(
        {{}, [](const WorkflowDefinition& d) { return "digest-of-" + d.steps.first().value; }});

    EXPECT_FALSE(store.markImportRunConfirmed("unknown", imported));
    // The caller hands in the command as it was approved. With "b" its digest is "digest-of-b"
    // while the stored command gives "digest-of-a", so the confirmation is refused.
    auto other = imported;
    other.steps.first().value = "b";
    EXPECT_FALSE(store.markImportRunConfirmed("user.imported.y", other));
    EXPECT_FALSE(store.workflows().first().importRunConfirmed);

    // The name is not part of the digest, so the steps still match and the confirmation is
    // accepted.
    auto renamed = imported;
    renamed.name = "Whatever the review showed";
    ASSERT_TRUE(store.markImportRunConfirmed("user.imported.y", renamed));
    EXPECT_TRUE(store.workflows().first().importRunConfirmed);
    EXPECT_EQ(WorkflowDocument::decode(readWholeFile(path)).importApprovedDigest, "digest-of-a");

    // With the file gone, any write would bring it back. Confirming the same digest again succeeds
    // without one.
    QFile::remove(path);
    EXPECT_TRUE(store.markImportRunConfirmed("user.imported.y", imported));
    EXPECT_FALSE(QFileInfo::exists(path)) << "an unchanged confirmation writes nothing";
}

TEST_F(WorkflowStoreTest, RestoreBringsStartersBackAsShipped)
{
    WorkflowStore store(m_home.dataFolder());
    store.installInitialCommandsIfNeeded();
    // One starter is deleted and another edited, so the restore has to both add and overwrite.
    ASSERT_EQ(store.remove("quorlin.default.google-search"), std::nullopt);
    auto edited = store.workflows().first();
    edited.name = "My ChatGPT";
    ASSERT_EQ(store.add(edited), std::nullopt);
    // Removed so that finding it afterwards shows that restoring writes the marker too.
    QFile::remove(store.defaultsMarkerFile());

    ASSERT_EQ(store.restoreInitialCommands(), std::nullopt);
    // Starters still present keep their places, and the deleted one is appended, so google-search
    // moves from first to last.
    EXPECT_EQ(idsOf(store.workflows()),
              (QStringList{"quorlin.default.chatgpt-search", "quorlin.default.notion-capture",
                           "quorlin.default.apple-note", "quorlin.default.google-search"}));
    EXPECT_EQ(store.workflows().first().name, "ChatGPTへ渡す");
    EXPECT_TRUE(QFileInfo::exists(store.defaultsMarkerFile()));
}

TEST_F(WorkflowStoreTest, UnusableFolderPublishesAnEmptyListAndTouchesNothing)
{
    // A plain file where the folder belongs means the folder can neither be created nor listed.
    const QString blocker = m_home.writeFile(".local/share/Quorlin Public/Workflows", "not a folder");
    WorkflowStore store(m_home.dataFolder());
    EXPECT_TRUE(store.workflows().isEmpty());
    EXPECT_EQ(readWholeFile(blocker), QByteArray("not a folder"));
    // The list being empty does not make the store usable: saving reports an error.
    EXPECT_TRUE(store.add(command("new", "New")).has_value());
}

} // namespace
