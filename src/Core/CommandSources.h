#pragma once

#include "Core/SearchSourceContext.h"
#include "Models/CallWordSettings.h"
#include "Models/QuickCommandRule.h"
#include "Models/SearchCandidate.h"
#include "Models/WorkflowDefinition.h"
#include "Platform/RunningApplications.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The middle of the launcher's search, between the installed applications and the websites:
// call word, settings command, quit rows, commands, intents and quick commands, in that order,
// with the rules that keep them from repeating each other. Every source gets the query as typed.
namespace CommandSources {

struct Inputs {
    // Absent: no call-word row (the store is not there).
    std::optional<CallWordSettings> callWords;
    // The built-in Apple-note command is stored: it owns the note words.
    bool noteWordsAreHandledByCommand = false;
    QList<WorkflowDefinition> workflows;
    QList<QuickCommandRule> quickCommands;
    // Asked only for a query that asks to quit something.
    std::function<QList<RunningApplication>()> runningApplications;
    std::optional<QString> ownBundleIdentifier;
};

// The rows of a non-empty query, in source order, not yet merged or sorted.
QList<SearchCandidate> candidates(const QString& query, const Inputs& inputs,
                                  const SearchSourceContext& context);

// A reminder intent or a reminder call word makes the quick commands' reminder rows redundant.
void removeDuplicateReminders(QList<SearchCandidate>& candidates);

} // namespace CommandSources
