/*
 * Gives the launcher's five kind filters a stored text form and a colour role. One table serves
 * both directions of the text conversion through the RawEnum helpers, and its row order is also
 * the order in which the kinds are listed, so moving a row reorders that list. The colour comes
 * from a separate switch.
 */
#pragma once

#include "Models/CandidateTint.h"
#include "Models/RawEnum.h"

// The five kind chips under the launcher's search field, in chip order.
enum class LauncherFilterKind { website, application, command, file, folder };

inline constexpr RawTable<LauncherFilterKind, 5> kLauncherFilterKindRaw{{
    {LauncherFilterKind::website, "website"},
    {LauncherFilterKind::application, "application"},
    {LauncherFilterKind::command, "command"},
    {LauncherFilterKind::file, "file"},
    {LauncherFilterKind::folder, "folder"},
}};

inline QString toRaw(LauncherFilterKind kind)
{
    return rawValueIn(kLauncherFilterKindRaw, kind);
}
template <> inline std::optional<LauncherFilterKind> fromRaw<LauncherFilterKind>(const QString& raw)
{
    return caseForRaw(kLauncherFilterKindRaw, raw);
}
inline std::array<LauncherFilterKind, 5> allLauncherFilterKinds()
{
    return allCasesIn(kLauncherFilterKindRaw);
}

// The chip's colour role; files have none.
inline std::optional<CandidateTint> tint(LauncherFilterKind kind)
{
    switch (kind) {
    case LauncherFilterKind::website:
        return CandidateTint::blue;
    case LauncherFilterKind::application:
        return CandidateTint::orange;
    case LauncherFilterKind::command:
        return CandidateTint::green;
    case LauncherFilterKind::file:
        return std::nullopt;
    case LauncherFilterKind::folder:
        return CandidateTint::sky;
    }
    // Reached only by a value outside the enumeration. Without a default label, compilers can warn
    // about a kind added without a colour.
    return std::nullopt;
}
