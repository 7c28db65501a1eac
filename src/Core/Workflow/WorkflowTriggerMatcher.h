#pragma once

#include "Core/Workflow/WorkflowTextMatcher.h"
#include "Models/WorkflowDefinition.h"

#include <QString>
#include <QStringList>

#include <optional>

// Whether a launcher query calls a command, and which part of the query is its input text.
struct WorkflowMatch {
    QString input;               // replaces "{query}" in the steps; may be empty
    bool matchedKeyword = false; // the match came from the name or a keyword
    int triggerHitCount = 0;     // trigger phrases found; 0 for keyword and any-input matches

    bool operator==(const WorkflowMatch&) const = default;
};

namespace WorkflowTriggerMatcher {

// A command's callers and phrases in the compared form, made once per command rather than once
// per command and keystroke.
struct PreparedCommand {
    QStringList callerKeys; // the keywords, then the name, normalised; blank ones left out
    QList<WorkflowTextMatcher::PhraseKey> triggerKeys; // the trigger phrases, normalised
    QStringList removablePhrases;                      // as written, blank ones left out, longest first
};
PreparedCommand prepare(const WorkflowDefinition& definition);

// A query in the compared form, made once per keystroke for every command.
class PreparedInput {
public:
    explicit PreparedInput(const QString& input);

private:
    friend std::optional<WorkflowMatch> match(const WorkflowDefinition&, const PreparedCommand&,
                                              const PreparedInput&);
    QString m_query; // trimmed
    QStringList m_words;
    QString m_firstKey;
    QString m_lastKey;
    WorkflowTextMatcher::NormalizedInput m_normalized;
};

// Rules in order: keyword or name as the first or last word; trigger phrases found (the input is
// the query with the removable phrases cut out); any input. Pure.
std::optional<WorkflowMatch> match(const WorkflowDefinition& definition, const PreparedCommand& command,
                                   const PreparedInput& input);
std::optional<WorkflowMatch> match(const WorkflowDefinition& definition, const QString& input);

} // namespace WorkflowTriggerMatcher
