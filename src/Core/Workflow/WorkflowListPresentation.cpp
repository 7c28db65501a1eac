#include "Core/Workflow/WorkflowListPresentation.h"

#include "Core/LocalizedStandardOrder.h"
#include "Core/Workflow/WorkflowDestinationClassifier.h"

#include <algorithm>

namespace WorkflowListPresentation {

namespace {

QString destinationText(const WorkflowDestinationSummary& summary)
{
    switch (summary.kind) {
    case WorkflowDestinationSummary::single:
        return summary.descriptor->searchText();
    case WorkflowDestinationSummary::composite:
        return QStringLiteral("複合 複数 アプリ サービス");
    case WorkflowDestinationSummary::none:
        return QStringLiteral("その他");
    }
    return {};
}

} // namespace

QString groupKey(const WorkflowDestinationSummary& summary)
{
    switch (summary.kind) {
    case WorkflowDestinationSummary::single:
        return summary.descriptor->name;
    case WorkflowDestinationSummary::composite:
        return QStringLiteral("複合コマンド");
    case WorkflowDestinationSummary::none:
        return QStringLiteral("その他");
    }
    return {};
}

WorkflowListSortMode storedSortMode(const QString& raw)
{
    return fromRaw<WorkflowListSortMode>(raw).value_or(WorkflowListSortMode::manual);
}

QList<WorkflowDefinition> visibleWorkflows(const QList<WorkflowDefinition>& workflows, const QString& search,
                                           WorkflowListSortMode sortMode,
                                           const QList<WorkflowShortcutProfile>& additionalProfiles,
                                           const QHash<QString, int>& usageCounts)
{
    const auto classify = [&](const WorkflowDefinition& definition) {
        return WorkflowDestinationClassifier::classify(definition, additionalProfiles);
    };
    QList<WorkflowDefinition> shown;
    const QString needle = search.trimmed();
    for (const WorkflowDefinition& definition : workflows) {
        if (!needle.isEmpty()) {
            const QString material = QStringList{definition.name, definition.description,
                                                 definition.keywords.join(QLatin1Char(' ')),
                                                 definition.triggerPhrases.join(QLatin1Char(' ')),
                                                 destinationText(classify(definition))}
                                         .join(QLatin1Char(' '));
            if (!material.contains(needle, Qt::CaseInsensitive)) {
                continue;
            }
        }
        shown.append(definition);
    }
    const auto byName = [](const WorkflowDefinition& a, const WorkflowDefinition& b) {
        return LocalizedStandardOrder::lessThan(a.name, b.name);
    };
    switch (sortMode) {
    case WorkflowListSortMode::manual:
        break;
    case WorkflowListSortMode::usage:
        std::stable_sort(shown.begin(), shown.end(),
                         [&](const WorkflowDefinition& a, const WorkflowDefinition& b) {
                             const int countA = usageCounts.value(a.id, 0);
                             const int countB = usageCounts.value(b.id, 0);
                             return countA != countB ? countA > countB : byName(a, b);
                         });
        break;
    case WorkflowListSortMode::destination:
        std::stable_sort(shown.begin(), shown.end(),
                         [&](const WorkflowDefinition& a, const WorkflowDefinition& b) {
                             const QString groupA = groupKey(classify(a));
                             const QString groupB = groupKey(classify(b));
                             const int order = LocalizedStandardOrder::compare(groupA, groupB);
                             return order != 0 ? order < 0 : byName(a, b);
                         });
        break;
    case WorkflowListSortMode::name:
        std::stable_sort(shown.begin(), shown.end(), byName);
        break;
    }
    return shown;
}

} // namespace WorkflowListPresentation
