#pragma once

#include "Core/SearchKey.h"
#include "Core/SearchSourceContext.h"
#include "Core/Workflow/WorkflowTriggerMatcher.h"
#include "Models/QuickCommandRule.h"
#include "Models/SearchCandidate.h"
#include "Models/WorkflowDefinition.h"

#include <QList>
#include <QString>

#include <vector>

// The user's commands as launcher rows: a command whose trigger matches the query runs with the
// rest of the text (scored 1320 by keyword, 1260 + 12 per trigger phrase, 150 for any input);
// one that only matches by text runs with the query as typed.
namespace WorkflowCandidates {

inline constexpr double kKeywordScore = 1320;
inline constexpr int kTriggerBaseScore = 1260;
inline constexpr int kTriggerPhraseScore = 12;
inline constexpr double kAnyInputScore = 150;

// An enabled command with the texts a keystroke compares against it, keyed once.
struct PreparedWorkflow {
    WorkflowDefinition command;
    QString candidateID; // "workflow:" and the command's id
    WorkflowTriggerMatcher::PreparedCommand triggers;
    QString phrases;    // keywords and trigger phrases
    QString searchable; // name, description and phrases
    SearchKey searchableKey;
};
// The enabled commands of `workflows`, in order, keyed: done once per change of the commands.
QList<PreparedWorkflow> prepare(const QList<WorkflowDefinition>& workflows);

// A command that matched a query, and how: what its row will show and hand the command.
struct WorkflowMatchRow {
    qsizetype index = 0; // into the prepared commands
    double score = 0;    // without the learned score
    QString subtitle;
    QString input;
    bool byTrigger = false;
};
// The commands of `workflows` that match `query`, in order, matched on their prepared keys alone:
// a row carries the whole definition, so rows are made afterwards, only for what is kept.
std::vector<WorkflowMatchRow> matches(const QString& query, const QList<PreparedWorkflow>& workflows);
// The same with the query's key already made (a keystroke's query carries it).
std::vector<WorkflowMatchRow> matches(const QString& query, const SearchKey& queryKey,
                                      const QList<PreparedWorkflow>& workflows);
// The row of a matched command, scored without the learned score.
SearchCandidate row(const PreparedWorkflow& prepared, WorkflowMatchRow match);

// `workflows` in the store's order; rows come out in that order.
QList<SearchCandidate> candidates(const QString& query, const QList<PreparedWorkflow>& workflows,
                                  const SearchSourceContext& context);
QList<SearchCandidate> candidates(const QString& query, const QList<WorkflowDefinition>& workflows,
                                  const SearchSourceContext& context);

// A quick command "g" searching the web, or "m" saving a note, is replaced by the built-in command
// that does the same, once that command is stored (enabled or not).
bool isCoveredByUnifiedCommand(const QuickCommandRule& rule, const QList<WorkflowDefinition>& workflows);

} // namespace WorkflowCandidates
