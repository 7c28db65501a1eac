/*
 * Turns commands and a query into launcher rows in three stages. Preparing drops disabled commands
 * and builds the texts and keys to compare; matching yields light records that point into the
 * prepared list by index; row then builds the full candidate from a record and its command. The
 * learned score is added last, in candidates, once the row has its identifier. A separate check
 * tells whether a quick command is already replaced by a stored command.
 */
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
        // Leaving commands out here means that a match's index counts in the prepared list, not in
        // the stored one. A match must therefore be used with the same prepared list it came from.
        if (!command.isEnabled) {
            continue;
        }
        const QString phrases = (command.keywords + command.triggerPhrases).join(QLatin1Char(' '));
        const QString searchable =
            command.name + QLatin1Char(' ') + command.description + QLatin1Char(' ') + phrases;
        // The values are given by position, so their order must follow the members of
        // PreparedWorkflow.
        prepared.append({command, CandidateIdentifier::workflow(command.id),
                         WorkflowTriggerMatcher::prepare(command), phrases, searchable,
                         SearchKey(searchable)});
    }
    return prepared;
}

std::vector<WorkflowMatchRow> matches(const QString& query, const QList<PreparedWorkflow>& workflows)
{
    return matches(query, SearchKey(query), workflows);
}

std::vector<WorkflowMatchRow> matches(const QString& query, const SearchKey& queryKey,
                                      const QList<PreparedWorkflow>& workflows)
{
    // Made once before the loop, so the query is split and normalised a single time for the whole
    // list.
    const WorkflowTriggerMatcher::PreparedInput input(query);
    std::vector<WorkflowMatchRow> matched;
    for (qsizetype i = 0; i < workflows.size(); ++i) {
        const PreparedWorkflow& prepared = workflows[i];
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
            // The subtitle must be taken before the input is moved out in the next statement. A
            // keyword typed alone has no input, so the description is shown instead.
            QString subtitle = match->input.isEmpty() ? command.description : match->input;
            matched.push_back({i, score, std::move(subtitle), std::move(match->input), true});
            // A command matched by its trigger is not scored by text as well, so it gives one row
            // at most.
            continue;
        }
        if (const auto score = SearchScorer::textScore(queryKey, prepared.searchableKey)) {
            // No trigger was recognised, so there is nothing to cut out and the command gets the
            // query as typed.
            matched.push_back({i, *score, command.description, query, false});
        }
    }
    return matched;
}

// The match is taken by value so that its strings can be moved into the row; a caller that is done
// with it should move it in.
SearchCandidate row(const PreparedWorkflow& prepared, WorkflowMatchRow match)
{
    SearchCandidate made;
    made.id = prepared.candidateID;
    made.title = prepared.command.name;
    made.subtitle = std::move(match.subtitle);
    made.kind = CandidateKind::workflow;
    made.action = CandidateActions::RunWorkflow{prepared.command, std::move(match.input)};
    // A triggered row carries just the keywords and phrases as its text; one found by text carries
    // the name and description too.
    made.searchableText = match.byTrigger ? prepared.phrases : prepared.searchable;
    made.score = match.score;
    return made;
}

QList<SearchCandidate> candidates(const QString& query, const QList<PreparedWorkflow>& workflows,
                                  const SearchSourceContext& context)
{
    std::vector<WorkflowMatchRow> matched = matches(query, workflows);
    QList<SearchCandidate> rows;
    rows.reserve(qsizetype(matched.size()));
    for (WorkflowMatchRow& each : matched) {
        // The index is a plain number that moving leaves unchanged, so it may be read in the same
        // call that moves the match.
        SearchCandidate& made = rows.emplace_back(row(workflows[each.index], std::move(each)));
        made.score += context.learning(made.id, query);
    }
    return rows;
}

QList<SearchCandidate> candidates(const QString& query, const QList<WorkflowDefinition>& workflows,
                                  const SearchSourceContext& context)
{
    return candidates(query, prepare(workflows), context);
}

// Keyword and action must both fit: "G" with the google action is covered once the command is
// stored, while "g" with another action is not. The keyword's case is ignored.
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
