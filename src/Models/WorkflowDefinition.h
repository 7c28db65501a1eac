#pragma once

#include "Models/WorkflowStep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A user command: a name, the words that call it from the launcher, an optional global shortcut
// and one to twenty steps run in order. The JSON keys are the field names.
struct WorkflowDefinition {
    // Every command the program creates carries this version; 1 and 2 read alike.
    static constexpr int currentSchemaVersion = 3;

    qint64 schemaVersion = currentSchemaVersion;
    QString id;
    QString name;
    QString description;
    QStringList keywords;
    QStringList triggerPhrases;
    QStringList removablePhrases;
    bool acceptsAnyInput = false;
    std::optional<QString> globalShortcut;
    bool isEnabled = true;
    QList<WorkflowStep> steps;
    bool importedFromFile = false;
    bool importRunConfirmed = false;
    std::optional<QString> importApprovedDigest;

    // True when any step's value, of any kind, holds "{query}" (case-sensitive).
    bool requiresInputText() const;

    bool operator==(const WorkflowDefinition&) const = default;
};
