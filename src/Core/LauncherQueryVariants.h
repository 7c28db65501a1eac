#pragma once

#include <QString>

#include <optional>

// Other spellings of a query that the search also scores.
namespace LauncherQueryVariants {
// A kana query (with ASCII allowed, ideographic space not) in Latin letters, folded like a
// search text: "さふぁり" → "safari". Absent when there is nothing new to try, and for a text
// longer than SearchQueryReading::kLongestReadQuery.
std::optional<QString> romanizedKanaQuery(const QString& query);
} // namespace LauncherQueryVariants
