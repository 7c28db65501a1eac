#pragma once

#include "Models/WorkflowDefinition.h"

#include <QString>

#include <optional>

// Whether a launcher query calls a command, and which part of the query is its input text.
struct WorkflowMatch {
    QString input;               // replaces "{query}" in the steps; may be empty
    bool matchedKeyword = false; // the match came from the name or a keyword
    int triggerHitCount = 0;     // trigger phrases found; 0 for keyword and any-input matches

    bool operator==(const WorkflowMatch&) const = default;
};

namespace WorkflowTriggerMatcher {
// Rules in order: keyword or name as the first or last word; trigger phrases found (the input is
// the query with the removable phrases cut out); any input. Pure; nothing is cached.
std::optional<WorkflowMatch> match(const WorkflowDefinition& definition, const QString& input);
} // namespace WorkflowTriggerMatcher
