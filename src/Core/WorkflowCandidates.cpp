#include "Core/WorkflowCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/SearchScorer.h"
#include "Core/Workflow/WorkflowTriggerMatcher.h"

#include <algorithm>

namespace WorkflowCandidates {

QList<SearchCandidate> candidates(const QString& query, const QList<WorkflowDefinition>& workflows,
                                  const SearchSourceContext& context)
{
    QList<SearchCandidate> rows;
    for (const WorkflowDefinition& command : workflows) {
        if (!command.isEnabled) {
            continue;
        }
        const QString phrases = (command.keywords + command.triggerPhrases).join(QLatin1Char(' '));
        SearchCandidate row;
        row.id = CandidateIdentifier::workflow(command.id);
        row.title = command.name;
        row.kind = CandidateKind::workflow;

        if (const auto match = WorkflowTriggerMatcher::match(command, query)) {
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
            row.searchableText = phrases;
            row.score = score + context.learning(row.id, query);
            rows.append(row);
            continue;
        }

        const QString searchable =
            command.name + QLatin1Char(' ') + command.description + QLatin1Char(' ') + phrases;
        const auto score = SearchScorer::textScore(query, searchable);
        if (!score) {
            continue;
        }
        row.subtitle = command.description;
        row.action = CandidateActions::RunWorkflow{command, query};
        row.searchableText = searchable;
        row.score = *score + context.learning(row.id, query);
        rows.append(row);
    }
    return rows;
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
