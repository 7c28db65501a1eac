#include "Core/WorkflowCandidates.h"

#include "Core/CandidateIdentifier.h"
#include "Core/SearchScorer.h"
#include "Core/Workflow/WorkflowTriggerMatcher.h"

#include <algorithm>
#include <vector>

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
        prepared.append({command, CandidateIdentifier::workflow(command.id),
                         WorkflowTriggerMatcher::prepare(command), phrases, searchable,
                         SearchKey(searchable)});
    }
    return prepared;
}

QList<SearchCandidate> candidates(const QString& query, const QList<PreparedWorkflow>& workflows,
                                  const SearchSourceContext& context)
{
    const WorkflowTriggerMatcher::PreparedInput input(query);
    const SearchKey queryKey(query);
    // Every command is matched on its prepared keys first; rows (each carries the whole definition)
    // are made afterwards, for the matched commands only, into a list of the right size.
    struct Matched {
        const PreparedWorkflow* prepared = nullptr;
        double score = 0;
        QString subtitle;
        QString input;
        bool byTrigger = false;
    };
    std::vector<Matched> matched;
    for (const PreparedWorkflow& prepared : workflows) {
        const WorkflowDefinition& command = prepared.command;
        if (auto match = WorkflowTriggerMatcher::match(command, prepared.triggers, input)) {
            double score = 0;
            if (match->matchedKeyword) {
                score = kKeywordScore;
            } else if (!command.acceptsAnyInput || match->triggerHitCount != 0) {
                score = kTriggerBaseScore + kTriggerPhraseScore * match->triggerHitCount;
            } else {
                score = kAnyInputScore;
            }
            QString subtitle = match->input.isEmpty() ? command.description : match->input;
            matched.push_back({&prepared, score, std::move(subtitle), std::move(match->input), true});
            continue;
        }
        if (const auto score = SearchScorer::textScore(queryKey, prepared.searchableKey)) {
            matched.push_back({&prepared, *score, command.description, query, false});
        }
    }
    QList<SearchCandidate> rows;
    rows.reserve(qsizetype(matched.size()));
    for (Matched& each : matched) {
        const PreparedWorkflow& prepared = *each.prepared;
        SearchCandidate& row = rows.emplace_back();
        row.id = prepared.candidateID;
        row.title = prepared.command.name;
        row.subtitle = std::move(each.subtitle);
        row.kind = CandidateKind::workflow;
        row.action = CandidateActions::RunWorkflow{prepared.command, std::move(each.input)};
        row.searchableText = each.byTrigger ? prepared.phrases : prepared.searchable;
        row.score = each.score + context.learning(row.id, query);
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
