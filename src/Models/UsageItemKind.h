/*
 * Gives candidate identifiers one of four kinds, by prefix or by exact text, and translates a kind
 * to and from its raw text. Both directions read the same table, so a kind is written and read
 * back under one spelling.
 */
#pragma once

#include "Models/RawEnum.h"

#include <QString>

#include <optional>

// The categories of launcher items that usage statistics count.
enum class UsageItemKind { application, website, command, scheduling };

inline constexpr RawTable<UsageItemKind, 4> kUsageItemKindRaw{{
    {UsageItemKind::application, "application"},
    {UsageItemKind::website, "website"},
    {UsageItemKind::command, "command"},
    {UsageItemKind::scheduling, "scheduling"},
}};

inline QString toRaw(UsageItemKind kind)
{
    return rawValueIn(kUsageItemKindRaw, kind);
}
template <> inline std::optional<UsageItemKind> fromRaw<UsageItemKind>(const QString& raw)
{
    return caseForRaw(kUsageItemKindRaw, raw);
}

namespace UsageItemKinds {
// By the identifier's prefix; file rows, web searches, settings and other intents have no kind.
inline std::optional<UsageItemKind> classify(const QString& candidateID)
{
    // The match is case-sensitive and includes the colon: "app:x" is an application, while "App:x"
    // and "apple:x" have no kind.
    if (candidateID.startsWith(QLatin1String("app:"))) {
        return UsageItemKind::application;
    }
    if (candidateID.startsWith(QLatin1String("website:"))) {
        return UsageItemKind::website;
    }
    // The prefix differs from the raw text here: "workflow:x" has the kind whose raw text is
    // "command".
    if (candidateID.startsWith(QLatin1String("workflow:"))) {
        return UsageItemKind::command;
    }
    // The three intents are compared whole, so "intent:create-event-2" falls through to no kind.
    if (candidateID.startsWith(QLatin1String("callword:")) ||
        candidateID == QLatin1String("intent:create-reminder") ||
        candidateID == QLatin1String("intent:create-event") ||
        candidateID == QLatin1String("intent:create-apple-note")) {
        return UsageItemKind::scheduling;
    }
    return std::nullopt;
}
} // namespace UsageItemKinds
