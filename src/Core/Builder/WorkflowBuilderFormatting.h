#pragma once

#include "Core/Builder/WorkflowBuilderDraft.h"
#include "Models/AppLanguage.h"
#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowStep.h"

#include <QList>
#include <QString>

#include <optional>

// One section of the canvas's insert menu.
struct WorkflowBuilderKindGroup {
    QString title; // Japanese; shown through the builder's text table
    QList<WorkflowStep::Kind> kinds;
};

// How a command is started, for the trigger block.
struct WorkflowEntryPointSummary {
    QString triggerText;
    QString shortcutText;
    std::optional<QString> openingText;
};

// Where a pick from the application or website picker goes: one step, or the command's first
// opening step.
struct ResourcePickerTarget {
    std::optional<QUuid> step; // absent: the first opening step

    static ResourcePickerTarget firstOpen() { return {}; }
    static ResourcePickerTarget forStep(const QUuid& id) { return {id}; }
    bool operator==(const ResourcePickerTarget&) const = default;
};

// The texts and groupings the builder's panes share. Stateless.
namespace WorkflowBuilderFormatting {

// The insert menu's groups, in order; eleven kinds, no approved scripts.
const QList<WorkflowBuilderKindGroup>& kindGroups();
QList<WorkflowStep::Kind> builderCases();
// The kinds the canvas offers to insert: the groups without Notion (it needs a page set up first).
QList<WorkflowStep::Kind> insertableKinds(const WorkflowBuilderKindGroup& group);
// The symbol name of each kind (see SymbolIcons).
QString symbol(WorkflowStep::Kind kind);
// The tint name of each kind ("cyan", "green", …).
QString tintName(WorkflowStep::Kind kind);

// A file name for an exported command: path and reserved signs become "-".
QString safeFileName(const QString& name);
// A wait step's value with one decimal and "." ("2" gives "2.0"); unreadable values count 0.5.
QString seconds(const QString& value);
// A duration for display, in the interface's number format, at most one decimal.
QString delay(double seconds);
// The application's name from a desktop-entry or bundle path: the last component without extension.
QString applicationName(const QString& path);
WorkflowEntryPointSummary entryPointSummary(const WorkflowDefinition& workflow, AppLanguage language);
// The line under an action block's title.
QString stepSummary(const WorkflowBuilderStepDraft& step, AppLanguage language);

} // namespace WorkflowBuilderFormatting
