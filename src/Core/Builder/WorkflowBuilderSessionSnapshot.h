#pragma once

#include "Core/Builder/WorkflowBuilderDraft.h"
#include "Models/WorkflowDefinition.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Where the user left off in the command builder: the draft being edited, the stored command it is
// measured against, and the unsaved drafts of other commands. Plain value.
struct WorkflowBuilderSessionSnapshot {
    std::optional<WorkflowBuilderDraft> draft;
    std::optional<WorkflowDefinition> original;
    QHash<QString, WorkflowBuilderDraft> cachedDrafts;
    // For each kept draft, the version of its command it was made from, so that a command changed
    // since is known as such after a restart. A file written before this was kept holds none.
    QHash<QString, WorkflowDefinition> cachedOriginals = {};

    bool operator==(const WorkflowBuilderSessionSnapshot&) const = default;

    // The snapshot as the session file may hold it: the address of an "open URL" step that names a
    // user or password, or may be one being typed (WorkflowValidator::mayOpenAddressWithCredentials:
    // "https://user:secret" before its "@host"), is left blank in every draft and in the originals,
    // as no data file keeps such an address; a draft's step is marked so
    // (`addressWithheld`), for the builder to say why once restored. All else of each draft stays.
    WorkflowBuilderSessionSnapshot withoutAddressCredentials() const;
    // A draft's steps are judged as addresses being typed
    // (WorkflowValidator::mayOpenAddressWithCredentialsBeingTyped: "https://alice:4821" may be a
    // password of digits), but an address the command it was made from holds as it is stays.
    static WorkflowBuilderDraft withoutAddressCredentials(WorkflowBuilderDraft draft,
                                                          const std::optional<WorkflowDefinition>& madeFrom);

    // "cachedDrafts" always, "draft", "original" and "cachedOriginals" only when present.
    QJsonObject toJson() const;
    // Throws JsonReadError for anything that is not a whole session: a partly readable file is no
    // session at all.
    static WorkflowBuilderSessionSnapshot fromJson(const QJsonValue& value);
};

// The builder's starting state, taken from a snapshot (when one was read) and the stored commands.
struct WorkflowBuilderSessionRestore {
    std::optional<WorkflowBuilderDraft> draft;
    std::optional<WorkflowDefinition> original;
    QHash<QString, WorkflowBuilderDraft> cachedDrafts;
    // The version each of those was made from: the snapshot's, else (a file that named none) the
    // stored command, as before.
    QHash<QString, WorkflowDefinition> cachedOriginals = {};
    // Of those, each whose stored command was changed since: that draft is not stored over the newer
    // command unless the user says so, as for `olderOriginal`.
    QHash<QString, WorkflowDefinition> olderCachedOriginals;
    // The snapshot's own original, when the draft that comes back was made from it and the stored
    // command was changed since: the draft is not stored over the newer command unless the user
    // says so.
    std::optional<WorkflowDefinition> olderOriginal;

    // The original is always the stored command, never the snapshot's copy of it. The snapshot's
    // draft comes back only when it held unsaved edits against its own original: a draft that was
    // clean when written would otherwise be saved over a command changed since (an import or
    // another page may have replaced it), so a clean one starts again from the stored command; one
    // with edits comes back marked as made from the older command (`olderOriginal`).
    static WorkflowBuilderSessionRestore make(const std::optional<WorkflowBuilderSessionSnapshot>& snapshot,
                                              const QList<WorkflowDefinition>& stored);
};
