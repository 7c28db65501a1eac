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
    snapshot.cachedOriginals.insert("user.b", command("user.b", "B"));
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

// Every kept draft carries the version of its command it was made from, across a restart: one
// whose command was changed since comes back marked, to be stored over it only when the user says
// so. A file that names no such version (written before it was kept) reads as before.
TEST(WorkflowBuilderSessionSnapshotTest, AKeptDraftKnowsItsCommandWasChangedSince)
{
    const WorkflowDefinition a = command("user.a", "A");
    const WorkflowDefinition b = command("user.b", "B");
    WorkflowDefinition aChangedSince = a;
    aChangedSince.name = "CHANGED ELSEWHERE";
    WorkflowBuilderSessionSnapshot snapshot{WorkflowBuilderDraft(b), b, {{"user.a", edited(a, "A edited")}}};
    snapshot.cachedOriginals.insert("user.a", a);
    const auto written =
        WorkflowBuilderSessionSnapshot::fromJson(snapshot.withoutAddressCredentials().toJson());
    EXPECT_EQ(written.cachedOriginals.value("user.a"), a);

    auto restored = WorkflowBuilderSessionRestore::make(written, {aChangedSince, b});
    EXPECT_EQ(restored.cachedDrafts.keys(), QStringList{"user.a"});
    EXPECT_EQ(restored.cachedOriginals.value("user.a"), a);
    EXPECT_EQ(restored.olderCachedOriginals.keys(), QStringList{"user.a"});
    EXPECT_EQ(restored.olderCachedOriginals.value("user.a"), a);
    EXPECT_EQ(restored.olderOriginal, std::nullopt) << "the draft in view is B's";

    restored = WorkflowBuilderSessionRestore::make(written, {a, b});
    EXPECT_TRUE(restored.olderCachedOriginals.isEmpty());
    EXPECT_EQ(restored.cachedOriginals.value("user.a"), a);

    QJsonObject older = written.toJson();
    older.remove("cachedOriginals");
    restored = WorkflowBuilderSessionRestore::make(WorkflowBuilderSessionSnapshot::fromJson(older),
                                                   {aChangedSince, b});
    EXPECT_EQ(restored.cachedDrafts.keys(), QStringList{"user.a"});
    EXPECT_TRUE(restored.olderCachedOriginals.isEmpty());
    EXPECT_EQ(restored.cachedOriginals.value("user.a"), aChangedSince) << "made from the stored one";
}

// The session file keeps an address being typed out of each draft when it may be a user and a
// password of digits ("https://alice:4821"), unless the command the draft was made from holds it
// as it is; the version itself is kept as a command is.
TEST(WorkflowBuilderSessionSnapshotTest, AnAddressThatMayBeAPasswordOfDigitsIsLeftOutOfEachDraft)
{
    WorkflowDefinition a = command("user.a", "A");
    a.steps = {{Kind::openURL, "https://intranet:8080"}};
    WorkflowDefinition b = command("user.b", "B");
    b.steps = {{Kind::openURL, "https://wiki.example/"}};
    const auto typed = [](const WorkflowDefinition& workflow, const QString& address) {
        WorkflowBuilderDraft draft = edited(workflow, workflow.name + " edited");
        draft.steps.first().value = address;
        return draft;
    };
    WorkflowBuilderSessionSnapshot snapshot{typed(b, "https://alice:4821"), b, {}};
    snapshot.cachedDrafts = {{"user.a", typed(a, "https://intranet:8080")},
                             {"user.b", typed(b, "https://alice:4821")},
                             {"user.c", typed(b, "https://user:123456")}};
    WorkflowDefinition withPassword = b;
    withPassword.steps.first().value = "https://user:secret@wiki.example/";
    snapshot.cachedOriginals = {{"user.a", a}, {"user.b", b}, {"user.d", withPassword}};
    const WorkflowBuilderSessionSnapshot kept = snapshot.withoutAddressCredentials();
    EXPECT_EQ(kept.draft->steps.first().value, "");
    EXPECT_TRUE(kept.draft->steps.first().addressWithheld);
    EXPECT_EQ(kept.cachedDrafts.value("user.b").steps.first().value, "");
    EXPECT_EQ(kept.cachedDrafts.value("user.c").steps.first().value, "") << "made from nothing known";
    EXPECT_EQ(kept.cachedDrafts.value("user.a").steps.first().value, "https://intranet:8080")
        << "its command holds it as it is";
    EXPECT_FALSE(kept.cachedDrafts.value("user.a").steps.first().addressWithheld);
    EXPECT_EQ(kept.cachedOriginals.value("user.a"), a);
    EXPECT_EQ(kept.cachedOriginals.value("user.b"), b);
    EXPECT_EQ(kept.cachedOriginals.value("user.d").steps.first().value, "") << "kept as a command is";
    EXPECT_EQ(kept.original, b);
}
