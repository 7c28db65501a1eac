#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"
#include "Core/JsonRead.h"
#include "Support/CommandFixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Kind = WorkflowStep::Kind;

WorkflowDefinition command(const QString& id, const QString& name)
{
    return makeCommand(id, name, {{Kind::copyText, "1"}});
}

WorkflowBuilderDraft edited(const WorkflowDefinition& workflow, const QString& name)
{
    WorkflowBuilderDraft draft(workflow);
    draft.name = name;
    return draft;
}

QJsonObject jsonObject(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(WorkflowBuilderSessionSnapshotTest, RoundTripsAndWritesOnlyWhatIsPresent)
{
    EXPECT_EQ(WorkflowBuilderSessionSnapshot().toJson(), jsonObject(R"({"cachedDrafts": {}})"));

    WorkflowDefinition original = command("user.a", "A");
    original.importedFromFile = true;
    WorkflowBuilderSessionSnapshot snapshot;
    snapshot.draft = edited(original, "A2");
    snapshot.draft->globalShortcut = "ctrl+shift+k";
    snapshot.original = original;
    snapshot.cachedDrafts.insert("user.b", edited(command("user.b", "B"), "B2"));
    EXPECT_EQ(WorkflowBuilderSessionSnapshot::fromJson(snapshot.toJson()), snapshot);
}

TEST(WorkflowBuilderSessionSnapshotTest, ADraftWithoutItsOptionalKeysReadsAsDefaults)
{
    const auto snapshot = WorkflowBuilderSessionSnapshot::fromJson(jsonObject(R"({"cachedDrafts": {},
        "draft": {"id": "user.a", "name": "A", "description": "", "keywords": [],
                  "steps": [{"id": "0F6C1D52-6A47-4E8B-9D55-3A0E2B6C7F10", "kind": "wait", "value": "1"}]}})"));
    ASSERT_TRUE(snapshot.draft);
    EXPECT_TRUE(snapshot.draft->triggerPhrases.isEmpty());
    EXPECT_TRUE(snapshot.draft->removablePhrases.isEmpty());
    EXPECT_FALSE(snapshot.draft->acceptsAnyInput);
    EXPECT_FALSE(snapshot.draft->globalShortcut);
    EXPECT_TRUE(snapshot.draft->isEnabled);
}

TEST(WorkflowBuilderSessionSnapshotTest, APartlyReadableFileIsNoSessionAtAll)
{
    const char* cases[] = {
        // No cached drafts: not a session, even with a draft and an original.
        R"({"draft": {"id": "a", "name": "A", "description": "", "keywords": [], "steps": []},
            "original": {"schemaVersion": 3, "id": "a", "name": "A", "description": "", "keywords": [],
                         "steps": [{"kind": "copyText", "value": "1"}]}})",
        // A step kind that does not exist.
        R"({"cachedDrafts": {"a": {"id": "a", "name": "A", "description": "", "keywords": [],
            "steps": [{"id": "0F6C1D52-6A47-4E8B-9D55-3A0E2B6C7F10", "kind": "formatDisk", "value": ""}]}}})",
        // A required key missing from a cached draft.
        R"({"cachedDrafts": {"a": {"id": "a", "description": "", "keywords": [], "steps": []}}})",
        R"([])",
    };
    for (const char* json : cases) {
        EXPECT_THROW(WorkflowBuilderSessionSnapshot::fromJson(QJsonDocument::fromJson(json).isArray()
                                                                  ? QJsonValue(QJsonArray())
                                                                  : QJsonValue(jsonObject(json))),
                     JsonReadError)
            << json;
    }
}

TEST(WorkflowBuilderSessionSnapshotTest, RestoresOnlyUnsavedEditsAndAlwaysTheStoredOriginal)
{
    const WorkflowDefinition a = command("user.a", "A");
    const WorkflowDefinition b = command("user.b", "B");
    WorkflowDefinition aChangedSince = a;
    aChangedSince.globalShortcut = "ctrl+alt+j"; // taken by another page after the session was written
    aChangedSince.name = "A (imported)";

    WorkflowBuilderSessionSnapshot dirty{edited(a, "A edited"), a, {}};
    WorkflowBuilderSessionSnapshot clean{WorkflowBuilderDraft(a), a, {{"user.b", edited(b, "B2")}}};

    // A dirty draft comes back over the current stored command, measured against the stored one,
    // marked as made from the older one when the stored one was changed since.
    auto restored = WorkflowBuilderSessionRestore::make(dirty, {aChangedSince, b});
    EXPECT_EQ(restored.draft, dirty.draft);
    EXPECT_EQ(restored.original, aChangedSince);
    EXPECT_EQ(restored.olderOriginal, a);
    // Not when the stored one is as it was, in all the builder edits: a save rewrites the schema
    // and the enabled switch and keeps import markers; the session file blanks an address with a
    // password, finished or not.
    WorkflowDefinition aAsStored = a;
    aAsStored.schemaVersion = 2;
    aAsStored.isEnabled = false;
    aAsStored.importedFromFile = true;
    restored = WorkflowBuilderSessionRestore::make(dirty, {aAsStored, b});
    EXPECT_EQ(restored.draft, dirty.draft);
    EXPECT_EQ(restored.olderOriginal, std::nullopt);
    WorkflowDefinition withPassword = a;
    withPassword.steps.append({Kind::openURL, "https://user:secret"});
    const WorkflowBuilderSessionSnapshot written = WorkflowBuilderSessionSnapshot{
        edited(withPassword, "A edited"),
        withPassword,
        {}}.withoutAddressCredentials();
    restored = WorkflowBuilderSessionRestore::make(written, {withPassword});
    EXPECT_EQ(restored.draft, written.draft);
    EXPECT_EQ(restored.olderOriginal, std::nullopt);

    // A clean draft is not written back over a command changed since: it starts from the store.
    restored = WorkflowBuilderSessionRestore::make(clean, {b, aChangedSince});
    EXPECT_EQ(restored.original, aChangedSince);
    EXPECT_EQ(restored.olderOriginal, std::nullopt);
    ASSERT_TRUE(restored.draft);
    EXPECT_EQ(restored.draft->definition(), WorkflowBuilderDraft(aChangedSince).definition());
    EXPECT_EQ(restored.cachedDrafts, clean.cachedDrafts);

    // The draft's command was deleted: the first stored command, cached drafts still restored.
    restored = WorkflowBuilderSessionRestore::make(clean, {b});
    EXPECT_EQ(restored.original, b);
    EXPECT_EQ(restored.draft->definition(), WorkflowBuilderDraft(b).definition());
    EXPECT_EQ(restored.cachedDrafts.size(), 1);

    // A kept draft that now reads as its stored command (stored elsewhere meanwhile) is dropped;
    // one whose command is gone stays, being the user's only copy.
    const WorkflowBuilderSessionSnapshot kept{
        std::nullopt, std::nullopt, {{"user.b", edited(b, "B2")}, {"user.gone", edited(a, "X")}}};
    WorkflowDefinition bStoredSince = b;
    bStoredSince.name = "B2";
    restored = WorkflowBuilderSessionRestore::make(kept, {a, bStoredSince});
    EXPECT_EQ(restored.cachedDrafts.keys(), QStringList{"user.gone"});

    // No session and no commands: nothing.
    restored = WorkflowBuilderSessionRestore::make(std::nullopt, {});
    EXPECT_FALSE(restored.draft);
    EXPECT_FALSE(restored.original);
}
