#pragma once

#include "Models/WorkflowStep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One user command: how it is called from the launcher and the steps it runs in order.
struct WorkflowDefinition {
    int schemaVersion = 3;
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

    bool operator==(const WorkflowDefinition&) const = default;
};
