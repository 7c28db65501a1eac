/*
 * Prepares the command list for display: which commands a search leaves, their order and the
 * headings they fall under. visibleWorkflows classifies each command, filters and sorts, and can
 * hand back the destination summaries in the same order as the commands. groups takes such a list
 * of summaries and returns positions in it, so the two results must be used together without
 * reordering. groupKey supplies both the heading and the text that sorting by destination
 * compares.
 */
#include "Core/Workflow/WorkflowListPresentation.h"

#include "Core/Builder/BuilderText.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/Workflow/WorkflowDestinationClassifier.h"

#include <algorithm>

namespace WorkflowListPresentation {

namespace {

// The words a search can find a destination by. For composite and none they are fixed and do not
// follow the interface language, so searching "複数" finds commands with several destinations.
QString destinationText(const WorkflowDestinationSummary& summary)
{
    switch (summary.kind) {
    case WorkflowDestinationSummary::single:
        // The descriptor is read unchecked: a summary marked single must carry one, as the
        // classifier's do.
        return summary.descriptor->searchText();
    case WorkflowDestinationSummary::composite:
        return QStringLiteral("複合 複数 アプリ サービス");
    case WorkflowDestinationSummary::none:
        return QStringLiteral("その他");
    }
    return {};
}

} // namespace

// The key is the visible heading, so two different destinations with the same name fall into one
// group, and the keys for composite and none change with the language.
QString groupKey(const WorkflowDestinationSummary& summary, AppLanguage language)
{
    switch (summary.kind) {
    case WorkflowDestinationSummary::single:
        return summary.descriptor->name;
    case WorkflowDestinationSummary::composite:
        return builderText(BuilderText::groupComposite, language);
    case WorkflowDestinationSummary::none:
        return builderText(BuilderText::groupOther, language);
    }
    return {};
}

QString groupSymbol(const WorkflowDestinationSummary& summary)
{
    switch (summary.kind) {
    case WorkflowDestinationSummary::single:
        return summary.descriptor->systemSymbol;
    case WorkflowDestinationSummary::composite:
        return QStringLiteral("square.3.layers.3d");
    case WorkflowDestinationSummary::none:
        break;
    }
    return QStringLiteral("command");
}

// Groups appear in the order of their first member, and the input need not be sorted: keys A, B, A
// give A with members 0 and 2, then B with member 1.
QList<ListGroup> groups(const QList<WorkflowDestinationSummary>& destinations, AppLanguage language)
{
    QList<ListGroup> result;
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < destinations.size(); ++i) {
        const QString key = groupKey(destinations[i], language);
        auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            // result.size() is the position the new group is about to take, so it must be read
            // before the append.
            found = byKey.insert(key, result.size());
            result.append({key, {}, {}});
        }
        // The hash stores positions because appending to result may move its elements; this
        // reference is used only until the next round.
        ListGroup& group = result[*found];
        group.members.append(i);
        // Two destinations of one name may have different symbols: the later command's shows.
        group.symbol = groupSymbol(destinations[i]);
    }
    // Runs after all members are in, since only the last member's symbol counts. If that one is
    // empty the group falls back to "command", even when an earlier member had a symbol.
    for (ListGroup& group : result) {
        if (group.symbol.isEmpty()) {
            group.symbol = QStringLiteral("command");
        }
    }
    return result;
}

WorkflowListSortMode storedSortMode(const QString& raw)
{
    // Text that matches no mode, such as an empty setting, gives the manual order instead of an
    // error.
    return fromRaw<WorkflowListSortMode>(raw).value_or(WorkflowListSortMode::manual);
}

QList<WorkflowDefinition> visibleWorkflows(const QList<WorkflowDefinition>& workflows, const QString& search,
                                           WorkflowListSortMode sortMode,
                                           const QList<WorkflowShortcutProfile>& additionalProfiles,
                                           const QHash<QString, int>& usageCounts,
                                           const WorkflowApplicationNameLookup& applicationName)
{
    // Only the way of classifying is chosen here; filtering and sorting are left to the other
    // overload. The null pointer says that the summaries are not wanted back.
    return visibleWorkflows(
        workflows, search, sortMode, usageCounts,
        [&](const WorkflowDefinition& definition) {
            return WorkflowDestinationClassifier::classify(definition, additionalProfiles, applicationName);
        },
        nullptr);
}

QList<WorkflowDefinition> visibleWorkflows(const QList<WorkflowDefinition>& workflows, const QString& search,
                                           WorkflowListSortMode sortMode,
                                           const QHash<QString, int>& usageCounts,
                                           const WorkflowDestinationsOf& destinationsOf,
                                           QList<WorkflowDestinationSummary>* destinations,
                                           AppLanguage language)
{
    // Each command is classified once, not once per comparison: naming an application may look
    // through every installed one.
    struct Shown {
        // Points into `workflows`, which stays unchanged during the call, so sorting moves small
        // records and not whole commands.
        const WorkflowDefinition* definition;
        QString group;
        // A position and not a pointer, because `summaries` may move its elements as it grows.
        qsizetype summary; // in `summaries`
    };
    QList<WorkflowDestinationSummary> summaries;
    QList<Shown> shown;
    // A search of nothing but blanks becomes empty and hides no command.
    const QString needle = search.trimmed();
    for (const WorkflowDefinition& definition : workflows) {
        WorkflowDestinationSummary summary = destinationsOf(definition);
        if (!needle.isEmpty()) {
            // The fields are joined into one text and the search is looked for as one phrase, so
            // it can also match across a border: "open mail" finds a command named "Open"
            // described as "mail".
            const QString material =
                QStringList{definition.name, definition.description,
                            definition.keywords.join(QLatin1Char(' ')),
                            definition.triggerPhrases.join(QLatin1Char(' ')), destinationText(summary)}
                    .join(QLatin1Char(' '));
            if (!material.contains(needle, Qt::CaseInsensitive)) {
                continue;
            }
        }
        // The group key and the position are taken before the summary is moved into the list; the
        // other order would read an emptied summary and be off by one.
        shown.append({&definition, groupKey(summary, language), summaries.size()});
        summaries.append(std::move(summary));
    }
    const auto byName = [](const Shown& a, const Shown& b) {
        return LocalizedStandardOrder::lessThan(a.definition->name, b.definition->name);
    };
    switch (sortMode) {
    case WorkflowListSortMode::manual:
        break;
    case WorkflowListSortMode::usage:
        // Higher counts come first, a command without a count is taken as 0, and ties go by name.
        // With equal names too, the stable sort keeps the given order.
        std::stable_sort(shown.begin(), shown.end(), [&](const Shown& a, const Shown& b) {
            const int countA = usageCounts.value(a.definition->id, 0);
            const int countB = usageCounts.value(b.definition->id, 0);
            return countA != countB ? countA > countB : byName(a, b);
        });
        break;
    case WorkflowListSortMode::destination:
        // Groups are ordered by their heading in the requested language, then by name within one
        // heading.
        std::stable_sort(shown.begin(), shown.end(), [&](const Shown& a, const Shown& b) {
            const int order = LocalizedStandardOrder::compare(a.group, b.group);
            return order != 0 ? order < 0 : byName(a, b);
        });
        break;
    case WorkflowListSortMode::name:
        std::stable_sort(shown.begin(), shown.end(), byName);
        break;
    }
    QList<WorkflowDefinition> ordered;
    ordered.reserve(shown.size());
    // Old contents are cleared so that entry n describes the command at position n of the returned
    // list.
    if (destinations) {
        destinations->clear();
        destinations->reserve(shown.size());
    }
    for (const Shown& each : shown) {
        ordered.append(*each.definition);
        if (destinations) {
            // The summaries still lie in the order they were made, so the stored position finds
            // the right one after sorting.
            destinations->append(summaries.at(each.summary));
        }
    }
    return ordered;
}

} // namespace WorkflowListPresentation
