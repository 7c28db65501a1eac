#pragma once

#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Models/AppLanguage.h"
#include "Models/RawEnum.h"
#include "Models/WorkflowDefinition.h"
#include "Models/WorkflowShortcutProfile.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

enum class WorkflowListSortMode { manual, usage, destination, name };

inline constexpr RawTable<WorkflowListSortMode, 4> kWorkflowListSortModeRaw{{
    {WorkflowListSortMode::manual, "manual"},
    {WorkflowListSortMode::usage, "usage"},
    {WorkflowListSortMode::destination, "destination"},
    {WorkflowListSortMode::name, "name"},
}};

inline QString toRaw(WorkflowListSortMode mode)
{
    return rawValueIn(kWorkflowListSortModeRaw, mode);
}
template <> inline std::optional<WorkflowListSortMode> fromRaw<WorkflowListSortMode>(const QString& raw)
{
    return caseForRaw(kWorkflowListSortModeRaw, raw);
}

// The command builder's list: search, then one of four orders.
namespace WorkflowListPresentation {

// A stored mode that is none of the four reads as manual.
WorkflowListSortMode storedSortMode(const QString& raw);

// What the destination order sorts and groups a command by: the group's name as its header shows
// it, the single destination's name, or the interface's words for several destinations
// ("複合コマンド") and for none ("その他").
QString groupKey(const WorkflowDestinationSummary& summary, AppLanguage language = AppLanguage::japanese);
// The symbol of that group: the single destination's own, "square.3.layers.3d" for several
// destinations, "command" for none.
QString groupSymbol(const WorkflowDestinationSummary& summary);

// One group of the destination order: the commands, by their place in the listed commands, whose
// key is exactly `key`.
struct ListGroup {
    QString key;
    QString symbol;
    QList<qsizetype> members;
};
// The groups of the listed commands' destinations, in the order their keys are first met. A key
// is a group of its own however it compares in the order ("Slack" and "slack" are two groups,
// sorted side by side), and a group's symbol is its last command's.
QList<ListGroup> groups(const QList<WorkflowDestinationSummary>& destinations,
                        AppLanguage language = AppLanguage::japanese);

// The commands that contain the trimmed search text, in the chosen order. Every order is stable,
// so commands that compare equal keep the input's order (the store's). `applicationName` names
// installed applications as the destination classifier does.
QList<WorkflowDefinition> visibleWorkflows(const QList<WorkflowDefinition>& workflows, const QString& search,
                                           WorkflowListSortMode sortMode,
                                           const QList<WorkflowShortcutProfile>& additionalProfiles,
                                           const QHash<QString, int>& usageCounts,
                                           const WorkflowApplicationNameLookup& applicationName = {});
// The same with each command's destinations from `destinationsOf` (asked once per command), and
// those of the listed commands, in their order, put in `destinations` when given. The destination
// order sorts the groups by their names in `language`.
using WorkflowDestinationsOf = std::function<WorkflowDestinationSummary(const WorkflowDefinition&)>;
QList<WorkflowDefinition> visibleWorkflows(const QList<WorkflowDefinition>& workflows, const QString& search,
                                           WorkflowListSortMode sortMode,
                                           const QHash<QString, int>& usageCounts,
                                           const WorkflowDestinationsOf& destinationsOf,
                                           QList<WorkflowDestinationSummary>* destinations,
                                           AppLanguage language = AppLanguage::japanese);

} // namespace WorkflowListPresentation
