/*
 * Gathers the launcher rows for a typed query by calling each source in turn and appending what it
 * gives. Two rules then prevent repeats: a scheduling call word holds back the matching intents as
 * they are added, and removeDuplicateReminders drops quick commands once the list is complete.
 */
#include "Core/CommandSources.h"

#include "Core/CallWordCandidates.h"
#include "Core/CallWordPolicy.h"
#include "Core/CandidateIdentifier.h"
#include "Core/IntentCandidates.h"
#include "Core/QuickCommandCandidates.h"
#include "Core/RunningApplicationQuitPolicy.h"
#include "Core/WorkflowCandidates.h"

#include <algorithm>

namespace CommandSources {

QList<SearchCandidate> candidates(const QString& query, const Inputs& inputs,
                                  const SearchSourceContext& context)
{
    QList<SearchCandidate> rows;

    // Declared out here because the intent filter below needs the matched target too.
    std::optional<CallWordMatch> callWord;
    if (inputs.callWords) {
        callWord = CallWordPolicy::match(query, *inputs.callWords);
        if (callWord) {
            if (auto row =
                    CallWordCandidates::candidate(*callWord, inputs.noteWordsAreHandledByCommand, context)) {
                rows.append(*row);
            }
        }
    }

    rows += CallWordCandidates::settingsCommandCandidates(query, context);

    if (RunningApplicationQuitPolicy::filter(query) && inputs.runningApplications) {
        rows += RunningApplicationQuitPolicy::candidates(
            query, inputs.runningApplications(), inputs.ownBundleIdentifier, context.settings.appLanguage());
    }

    rows += WorkflowCandidates::candidates(query, inputs.workflows, context);

    // A reminder or calendar call word already offers the row these intents would add.
    const bool schedulingCallWord = callWord && callWord->target != CallWordTarget::note;
    for (const SearchCandidate& row : IntentCandidates::candidates(query, context)) {
        if (schedulingCallWord &&
            (row.id == IntentCandidates::reminderID || row.id == IntentCandidates::eventID)) {
            continue;
        }
        rows.append(row);
    }

    rows += QuickCommandCandidates::candidates(query, inputs.quickCommands, inputs.workflows, context);
    // Must come after the quick commands are appended, since theirs are the rows it removes.
    removeDuplicateReminders(rows);
    return rows;
}

// Looks through the whole list before removing anything, so the position of the reminder row does
// not matter. A row goes only if it is a quick command and its action creates a reminder; other
// quick commands stay.
void removeDuplicateReminders(QList<SearchCandidate>& candidates)
{
    const bool reminderOffered =
        std::any_of(candidates.cbegin(), candidates.cend(), [](const SearchCandidate& c) {
            return c.id == IntentCandidates::reminderID || c.id == CandidateIdentifier::callWordReminder;
        });
    if (!reminderOffered) {
        return;
    }
    candidates.removeIf([](const SearchCandidate& c) {
        return c.id.startsWith(QLatin1String("quick:")) &&
               std::holds_alternative<CandidateActions::CreateReminder>(c.action);
    });
}

} // namespace CommandSources
