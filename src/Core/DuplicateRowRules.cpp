/*
 * Removes rows that repeat an offer already in the list. apply takes the rules in order, and each
 * one looks at the rows the rules before it have left, so their order in launcher matters.
 */
#include "Core/DuplicateRowRules.h"

#include "Core/IntentCandidates.h"

#include <algorithm>

namespace DuplicateRowRules {

const QList<DuplicateRowRule>& launcher()
{
    // The first rule may remove the intent's reminder row, so the second also looks for the call
    // word's row; either is enough to drop the quick commands.
    static const QList<DuplicateRowRule> rules{
        {DuplicateRowRule::When::schedulingCallWord,
         {},
         {IntentCandidates::reminderID, IntentCandidates::eventID},
         std::nullopt},
        {DuplicateRowRule::When::anyPresent,
         {IntentCandidates::reminderID, CandidateIdentifier::callWordReminder},
         {},
         CandidateIdentifier::Kind::quickCommand},
    };
    return rules;
}

void apply(const QList<DuplicateRowRule>& rules, const SearchQuery& query, QList<SearchCandidate>& rows)
{
    for (const DuplicateRowRule& rule : rules) {
        bool applies = false;
        switch (rule.when) {
        case DuplicateRowRule::When::schedulingCallWord:
            // Every call word target except a note counts as scheduling.
            applies = query.callWord && query.callWord->target != CallWordTarget::note;
            break;
        case DuplicateRowRule::When::anyPresent:
            applies = std::any_of(rows.cbegin(), rows.cend(), [&rule](const SearchCandidate& row) {
                return rule.presentIDs.contains(row.id);
            });
            break;
        }
        if (!applies) {
            continue;
        }
        rows.removeIf([&rule](const SearchCandidate& row) {
            if (rule.droppedIDs.contains(row.id)) {
                return true;
            }
            // Kind and action must both match: a quick command that does something other than
            // create a reminder stays.
            return rule.droppedKind && CandidateIdentifier::kindOf(row.id) == *rule.droppedKind &&
                   std::holds_alternative<CandidateActions::CreateReminder>(row.action);
        });
    }
}

} // namespace DuplicateRowRules
