#pragma once

#include "Core/SearchKey.h"
#include "Core/SearchSourceContext.h"
#include "Models/CallWordSettings.h"
#include "Models/SearchCandidate.h"

#include <QList>
#include <QString>

#include <optional>

// The one row a matched call word offers (a reminder, an event or a note, scored 1340 whatever
// the usage), and the built-in settings command.
namespace CallWordCandidates {

inline constexpr double kCallWordScore = 1340;

// Absent when the rest of the text leaves no title, or for a note word while the built-in
// Apple-note command owns the note words.
std::optional<SearchCandidate> candidate(const CallWordMatch& match, bool noteWordsAreHandledByCommand,
                                         const SearchSourceContext& context);

// The command that opens the settings, when the query matches its texts.
QList<SearchCandidate> settingsCommandCandidates(const QString& query, const SearchSourceContext& context);
// The same with the query's key already made (a keystroke's query carries it).
QList<SearchCandidate> settingsCommandCandidates(const QString& query, const SearchKey& queryKey,
                                                 const SearchSourceContext& context);

} // namespace CallWordCandidates
