#pragma once

#include "Models/RawEnum.h"

// What a launcher row is. The raw value is the case name; `label` is also stored as the kind
// text of activity-history entries, so its spelling is part of stored data.
enum class CandidateKind {
    application,
    file,
    folder,
    command,
    snippet,
    workflow,
    webSearch,
    website,
    agent,
    integration,
    note,
};

inline constexpr RawTable<CandidateKind, 11> kCandidateKindRaw{{
    {CandidateKind::application, "application"},
    {CandidateKind::file, "file"},
    {CandidateKind::folder, "folder"},
    {CandidateKind::command, "command"},
    {CandidateKind::snippet, "snippet"},
    {CandidateKind::workflow, "workflow"},
    {CandidateKind::webSearch, "webSearch"},
    {CandidateKind::website, "website"},
    {CandidateKind::agent, "agent"},
    {CandidateKind::integration, "integration"},
    {CandidateKind::note, "note"},
}};

inline QString toRaw(CandidateKind kind)
{
    return rawValueIn(kCandidateKindRaw, kind);
}
template <> inline std::optional<CandidateKind> fromRaw<CandidateKind>(const QString& raw)
{
    return caseForRaw(kCandidateKindRaw, raw);
}

namespace CandidateKinds {
inline std::array<CandidateKind, 11> allCases()
{
    return allCasesIn(kCandidateKindRaw);
}
// "Google" for web searches whatever engine is chosen; "Appleメモ" for notes (the language table
// translates it where chips show labels).
QString label(CandidateKind kind);
// The program's symbol name (see SymbolIcons).
QString symbolName(CandidateKind kind);
} // namespace CandidateKinds
