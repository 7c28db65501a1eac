#pragma once

#include "Core/Workflow/WorkflowTimingAdvisor.h"
#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowStep.h"

#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One action step as the builder edits it: the stored kind and value plus an identity of its own,
// so that the canvas can select, drag and duplicate it. The identity never reaches a command file.
struct WorkflowBuilderStepDraft {
    QUuid id;
    WorkflowStep::Kind kind = WorkflowStep::Kind::openURL;
    QString value;
    // The session file left this step's address out, as it named a user or password: the builder
    // gives that reason, not a blank address's, until the address is typed again.
    bool addressWithheld = false;

    // Whether the step stands for an address left out so: an "open URL" step still blank.
    bool showsWithheldAddress() const;

    bool operator==(const WorkflowBuilderStepDraft&) const = default;
};

// The editable copy of one command. The builder never edits a stored command in place: it edits
// this value and converts it back with `definition()` to compare and to save. Edit operations
// change the steps only and never validate; the store validates on save. Plain value, main thread.
struct WorkflowBuilderDraft {
    // The command format's step limit; the builder's own step-adding actions stop there.
    static constexpr int maximumSteps = 20;

    QString id;
    QString name;
    QString description;
    QStringList keywords;
    QStringList triggerPhrases;
    QStringList removablePhrases;
    bool acceptsAnyInput = false;
    std::optional<QString> globalShortcut;
    // True for a draft made from a command; a draft read back from the session file keeps what it
    // held. The builder only edits commands that run: its record is always enabled, so a disabled
    // command opened here is switched back on by the next save.
    bool isEnabled = true;
    QList<WorkflowBuilderStepDraft> steps;

    WorkflowBuilderDraft() = default;
    // Every step gets a fresh identity; the schema version and the import markers stay behind (the
    // store keeps the markers of the stored command on save).
    explicit WorkflowBuilderDraft(const WorkflowDefinition& workflow);

    // The command this draft stands for: texts trimmed, empty list entries dropped, schema 3,
    // enabled, no import markers. Step values are kept exactly.
    WorkflowDefinition definition() const;
    // True when a step value holds "{query}" (case-sensitive).
    bool requiresInputText() const;
    int indexOf(const QUuid& stepID) const;

    // The value a new step of each kind starts with.
    static QString defaultValue(WorkflowStep::Kind kind);
    // A wait in seconds as an inserted step's value: a decimal number in the user's locale with at
    // most one fraction digit (0.5, 1, 0.3 for 0.30000000000000004).
    static QString waitValue(double seconds, const QLocale& locale = QLocale());

    // Inserts a step with the kind's default value at the position (clamped); its id.
    QUuid insert(WorkflowStep::Kind kind, int position);
    // A copy directly after the step; absent at the step limit or for an unknown id.
    std::optional<QUuid> duplicate(const QUuid& stepID);
    // A key step (preceded by a wait of `minimumDelay` seconds when asked and positive) after the
    // step; the key step's id, absent for an unknown id.
    std::optional<QUuid> insertSuggestion(const QString& shortcut, double minimumDelay, const QUuid& after,
                                          bool includeWait);
    // A wait in front of each warned step for its shortfall while under the step limit; how many.
    int insertRecommendedWaits(const QList<WorkflowTimingWarning>& warnings);
    // Replaces the first step when it opens something, otherwise puts a new opening step first.
    void setFirstOpen(WorkflowStep::Kind kind, const QString& value);
    // A new kind starts from its default value; the same kind keeps the value.
    void changeKind(const QUuid& stepID, WorkflowStep::Kind kind);
    void move(const QUuid& stepID, int to);
    void moveBy(const QUuid& stepID, int offset);
    // Removes the step; the id of the step before it, absent when the first was removed.
    std::optional<QUuid> removeAndSelectPrevious(const QUuid& stepID);

    // The session file's form of a draft; `fromJson` throws JsonReadError for a draft it cannot read.
    QJsonObject toJson() const;
    static WorkflowBuilderDraft fromJson(const QJsonObject& object);

    bool operator==(const WorkflowBuilderDraft&) const = default;
};
