/*
 * Writes the builder's session to JSON, reads it back, blanks addresses that may carry
 * credentials, and works out from a snapshot and the stored commands what the builder starts with.
 * Blanking returns a copy and has to happen before toJson, which writes the fields as they are. On
 * the way back, fromJson comes before make, which also accepts an absent snapshot. Commands are
 * compared by turning each into a draft and back into a definition, so only what survives that
 * trip counts as a difference.
 */
#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"

#include "Core/JsonRead.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "Core/Workflow/WorkflowValidator.h"

namespace {

// Edits its own by-value copy, so the caller's definition keeps its addresses. Unlike a draft's
// step, a step blanked here carries no mark.
WorkflowDefinition sessionOriginalWithoutCredentials(WorkflowDefinition original)
{
    for (WorkflowStep& step : original.steps) {
        if (WorkflowValidator::mayOpenAddressWithCredentials(step)) {
            step.value.clear();
        }
    }
    return original;
}

} // namespace

WorkflowBuilderSessionSnapshot WorkflowBuilderSessionSnapshot::withoutAddressCredentials() const
{
    WorkflowBuilderSessionSnapshot kept = *this;
    if (kept.draft) {
        kept.draft = withoutAddressCredentials(*kept.draft, original);
    }
    if (kept.original) {
        kept.original = sessionOriginalWithoutCredentials(*kept.original);
    }
    for (auto it = kept.cachedDrafts.begin(); it != kept.cachedDrafts.end(); ++it) {
        // Looked up in this snapshot's own map, not in the copy being changed. A draft without an
        // entry is judged with no original, so an address that may still be being typed is
        // blanked.
        const auto madeFrom = cachedOriginals.constFind(it.key());
        *it = withoutAddressCredentials(*it, madeFrom != cachedOriginals.constEnd()
                                                 ? std::optional<WorkflowDefinition>(*madeFrom)
                                                 : std::nullopt);
    }
    for (WorkflowDefinition& madeFrom : kept.cachedOriginals) {
        madeFrom = sessionOriginalWithoutCredentials(madeFrom);
    }
    return kept;
}

WorkflowBuilderDraft
WorkflowBuilderSessionSnapshot::withoutAddressCredentials(WorkflowBuilderDraft draft,
                                                          const std::optional<WorkflowDefinition>& madeFrom)
{
    // Looks for an equal step anywhere in the original, so moving a step does not make its address
    // count as new. Without an original the answer is false.
    const auto storedAsItIs = [&](const WorkflowStep& step) {
        return madeFrom && madeFrom->steps.contains(step);
    };
    for (WorkflowBuilderStepDraft& step : draft.steps) {
        const WorkflowStep judged{step.kind, step.value};
        // A match of the first test blanks the address even if the original holds the same step;
        // only the broader second test gives way to storedAsItIs.
        if (WorkflowValidator::mayOpenAddressWithCredentials(judged) ||
            (WorkflowValidator::mayOpenAddressWithCredentialsBeingTyped(judged) && !storedAsItIs(judged))) {
            step.value.clear();
            // Set only where an address is blanked now. A mark the step already had is left alone,
            // so blanking a draft twice does not lose it.
            step.addressWithheld = true;
        }
    }
    return draft;
}

QJsonObject WorkflowBuilderSessionSnapshot::toJson() const
{
    QJsonObject cached;
    for (auto it = cachedDrafts.constBegin(); it != cachedDrafts.constEnd(); ++it) {
        cached.insert(it.key(), it.value().toJson());
    }
    // Written even when empty, because fromJson rejects an object without this key.
    QJsonObject object{{"cachedDrafts", cached}};
    if (draft) {
        object.insert("draft", draft->toJson());
    }
    if (original) {
        object.insert("original", WorkflowDocument::encode(*original));
    }
    if (!cachedOriginals.isEmpty()) {
        QJsonObject madeFrom;
        for (auto it = cachedOriginals.constBegin(); it != cachedOriginals.constEnd(); ++it) {
            madeFrom.insert(it.key(), WorkflowDocument::encode(it.value()));
        }
        object.insert("cachedOriginals", madeFrom);
    }
    return object;
}

WorkflowBuilderSessionSnapshot WorkflowBuilderSessionSnapshot::fromJson(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("session"));
    // This is the one key that must be there: an empty object throws here instead of passing for
    // an empty session, while the keys below may be absent.
    if (!object.value("cachedDrafts").isObject()) {
        throw JsonReadError(QStringLiteral("no \"cachedDrafts\" object"));
    }
    WorkflowBuilderSessionSnapshot snapshot;
    const QJsonObject cached = object.value("cachedDrafts").toObject();
    for (auto it = cached.constBegin(); it != cached.constEnd(); ++it) {
        snapshot.cachedDrafts.insert(
            it.key(), WorkflowBuilderDraft::fromJson(JsonRead::object(it.value(), QStringLiteral("draft"))));
    }
    if (JsonRead::has(object, "draft")) {
        snapshot.draft =
            WorkflowBuilderDraft::fromJson(JsonRead::object(object.value("draft"), QStringLiteral("draft")));
    }
    if (JsonRead::has(object, "original")) {
        snapshot.original = WorkflowDocument::decode(object.value("original"));
    }
    if (JsonRead::has(object, "cachedOriginals")) {
        const QJsonObject madeFrom =
            JsonRead::object(object.value("cachedOriginals"), QStringLiteral("cachedOriginals"));
        for (auto it = madeFrom.constBegin(); it != madeFrom.constEnd(); ++it) {
            snapshot.cachedOriginals.insert(it.key(), WorkflowDocument::decode(it.value()));
        }
    }
    return snapshot;
}

namespace {

// The pointer leads into the caller's list, so it holds only while that list lives unchanged. The
// first match wins if ids repeat; null means no match.
const WorkflowDefinition* find(const QList<WorkflowDefinition>& workflows, const QString& id)
{
    for (const WorkflowDefinition& workflow : workflows) {
        if (workflow.id == id) {
            return &workflow;
        }
    }
    return nullptr;
}

// Dereferences the draft untested, so callers must first check that the snapshot has one.
bool heldUnsavedEdits(const WorkflowBuilderSessionSnapshot& snapshot)
{
    const WorkflowBuilderDraft& draft = *snapshot.draft;
    if (!snapshot.original || snapshot.original->id != draft.id) {
        // Its own original is unknown, so it cannot be shown clean: keep the user's edits.
        return true;
    }
    return draft.definition() != WorkflowBuilderDraft(*snapshot.original).definition();
}

// Whether the stored command differs from the snapshot's original in what the builder edits. The
// snapshot's copy was written as the session file keeps it, so the stored one is read so too;
// markers, schema and the enabled switch, which any save rewrites, do not count.
bool storedChangedSinceSnapshot(const WorkflowDefinition& snapshotOriginal, const WorkflowDefinition& stored)
{
    // If only the snapshot's side were blanked, a command with such an address would read as
    // changed after each restart.
    return WorkflowBuilderDraft(sessionOriginalWithoutCredentials(snapshotOriginal)).definition() !=
           WorkflowBuilderDraft(sessionOriginalWithoutCredentials(stored)).definition();
}

} // namespace

WorkflowBuilderSessionRestore
WorkflowBuilderSessionRestore::make(const std::optional<WorkflowBuilderSessionSnapshot>& snapshot,
                                    const QList<WorkflowDefinition>& stored)
{
    WorkflowBuilderSessionRestore restore;
    if (snapshot) {
        // A kept draft that reads as its stored command holds no edit; resuming it would only bring
        // back an older failed attempt.
        for (auto it = snapshot->cachedDrafts.constBegin(); it != snapshot->cachedDrafts.constEnd(); ++it) {
            const WorkflowDefinition* command = find(stored, it.key());
            if (command && it->definition() == WorkflowBuilderDraft(*command).definition()) {
                continue;
            }
            // Also reached when the command is no longer stored: its draft is kept, with an
            // original only if the snapshot recorded one.
            restore.cachedDrafts.insert(it.key(), *it);
            const auto madeFrom = snapshot->cachedOriginals.constFind(it.key());
            if (madeFrom != snapshot->cachedOriginals.constEnd()) {
                restore.cachedOriginals.insert(it.key(), *madeFrom);
                if (command && storedChangedSinceSnapshot(*madeFrom, *command)) {
                    restore.olderCachedOriginals.insert(it.key(), *madeFrom);
                }
            } else if (command) {
                // Without a recorded version a change cannot be detected, so the draft counts as
                // made from the stored command and is not listed as older.
                restore.cachedOriginals.insert(it.key(), *command);
            }
        }
    }
    // The draft's own command comes first: the draft and its original always name one command.
    const WorkflowDefinition* original = nullptr;
    if (snapshot && snapshot->draft) {
        original = find(stored, snapshot->draft->id);
    }
    if (!original && snapshot && snapshot->original) {
        original = find(stored, snapshot->original->id);
    }
    // Last resort. If the draft names "a", which is gone, and the snapshot's original names "b",
    // which is stored, "b" has already been chosen; with neither stored, the first command is
    // taken.
    if (!original && !stored.isEmpty()) {
        original = &stored.first();
    }
    // Happens only when no commands are stored. The cached drafts gathered above are still
    // returned, without a draft or original.
    if (!original) {
        return restore;
    }
    restore.original = *original;
    // The order of the tests matters, as heldUnsavedEdits relies on the draft being present. The
    // id test stops a draft from being paired with a fallback command.
    const bool resume =
        snapshot && snapshot->draft && snapshot->draft->id == original->id && heldUnsavedEdits(*snapshot);
    restore.draft = resume ? *snapshot->draft : WorkflowBuilderDraft(*original);
    // The id is tested again because heldUnsavedEdits also says yes when the snapshot's original
    // belongs to another command, and comparing that one would be meaningless.
    if (resume && snapshot->original && snapshot->original->id == original->id &&
        storedChangedSinceSnapshot(*snapshot->original, *original)) {
        restore.olderOriginal = *snapshot->original;
    }
    return restore;
}
