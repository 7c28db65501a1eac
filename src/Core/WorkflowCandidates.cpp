#include "Core/WorkflowCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/SearchScorer.h"
#include "Core/Workflow/WorkflowTriggerMatcher.h"

#include <algorithm>

namespace WorkflowCandidates {

QList<PreparedWorkflow> prepare(const QList<WorkflowDefinition>& workflows)
{
    QList<PreparedWorkflow> prepared;
    prepared.reserve(workflows.size());
    for (const WorkflowDefinition& command : workflows) {
        if (!command.isEnabled) {
            continue;
        }
        const QString phrases = (command.keywords + command.triggerPhrases).join(QLatin1Char(' '));
        const QString searchable =
            command.name + QLatin1Char(' ') + command.description + QLatin1Char(' ') + phrases;
        prepared.append(
            {command, WorkflowTriggerMatcher::prepare(command), phrases, searchable, SearchKey(searchable)});
    }
    return prepared;
}

QList<SearchCandidate> candidates(const QString& query, const QList<PreparedWorkflow>& workflows,
                                  const SearchSourceContext& context)
{
    QList<SearchCandidate> rows;
    const WorkflowTriggerMatcher::PreparedInput input(query);
    const SearchKey queryKey(query);
    for (const PreparedWorkflow& prepared : workflows) {
        const WorkflowDefinition& command = prepared.command;
        SearchCandidate row;
        row.id = CandidateIdentifier::workflow(command.id);
        row.title = command.name;
        row.kind = CandidateKind::workflow;

        if (const auto match = WorkflowTriggerMatcher::match(command, prepared.triggers, input)) {
            double score = 0;
            if (match->matchedKeyword) {
                score = kKeywordScore;
            } else if (!command.acceptsAnyInput || match->triggerHitCount != 0) {
                score = kTriggerBaseScore + kTriggerPhraseScore * match->triggerHitCount;
            } else {
                score = kAnyInputScore;
            }
            row.subtitle = match->input.isEmpty() ? command.description : match->input;
            row.action = CandidateActions::RunWorkflow{command, match->input};
            row.searchableText = prepared.phrases;
            row.score = score + context.learning(row.id, query);
            rows.append(row);
            continue;
        }

        const auto score = SearchScorer::textScore(queryKey, prepared.searchableKey);
        if (!score) {
            continue;
        }
        row.subtitle = command.description;
        row.action = CandidateActions::RunWorkflow{command, query};
        row.searchableText = prepared.searchable;
        row.score = *score + context.learning(row.id, query);
        rows.append(row);
    }
    return rows;
}

QList<SearchCandidate> candidates(const QString& query, const QList<WorkflowDefinition>& workflows,
                                  const SearchSourceContext& context)
{
    return candidates(query, prepare(workflows), context);
}

bool isCoveredByUnifiedCommand(const QuickCommandRule& rule, const QList<WorkflowDefinition>& workflows)
{
    const QString keyword = rule.keyword.toLower();
    const auto stored = [&workflows](const QString& id) {
        return std::any_of(workflows.cbegin(), workflows.cend(),
                           [&id](const WorkflowDefinition& command) { return command.id == id; });
    };
    if (keyword == QLatin1String("g") && rule.action == QuickCommandRule::ActionKind::google) {
        return stored(QStringLiteral("quorlin.default.google-search"));
    }
    if (keyword == QLatin1String("m") && rule.action == QuickCommandRule::ActionKind::memo) {
        return stored(QStringLiteral("quorlin.default.apple-note"));
    }
    return false;
}

} // namespace WorkflowCandidates
