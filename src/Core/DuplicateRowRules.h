#pragma once

#include "Core/CandidateIdentifier.h"
#include "Core/SearchQuery.h"
#include "Models/SearchCandidate.h"

#include <QList>
#include <QStringList>

#include <optional>

// Rows of one source that give way when the list already offers the same thing from another:
// declared as data, applied in order to the rows of the command sources before they are merged.
struct DuplicateRowRule {
    enum class When {
        schedulingCallWord, // the query starts with a reminder or event call word
        anyPresent,         // one of `presentIDs` is among the rows
    };
    When when = When::anyPresent;
    QStringList presentIDs;
    // What goes: rows with one of these identifiers, and rows of `droppedKind` that create a reminder.
    QStringList droppedIDs;
    std::optional<CandidateIdentifier::Kind> droppedKind;
};

namespace DuplicateRowRules {

// The launcher's rules: a reminder or event call word already offers the rows of the intents for
// reminders and events; one reminder row is enough, so a quick command that would create one gives
// way to the call word or the intent.
const QList<DuplicateRowRule>& launcher();

// Removes from `rows` what the rules drop, keeping the order of the rest.
void apply(const QList<DuplicateRowRule>& rules, const SearchQuery& query, QList<SearchCandidate>& rows);

} // namespace DuplicateRowRules
