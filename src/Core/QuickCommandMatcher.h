#pragma once

#include "Models/QuickCommandRule.h"

#include <QString>
#include <QUrl>

#include <optional>

// Which part of a typed text a quick command acts on, and the address a web rule opens.
namespace QuickCommandMatcher {

// Every "{query}" of the template replaced by the percent-encoded query (with "&", "+", "=", "?"
// and "#" escaped too, so the query stays one value); only http and https addresses are given.
std::optional<QUrl> webURL(const QString& urlTemplate, const QString& query);

// The input without the keyword at its start (or end), when the keyword stands there, compared
// ignoring case, and is separated from the rest by white space; the rest trimmed and not empty.
// Counts are in user-perceived characters.
std::optional<QString> payloadByRemovingKeyword(const QString& keyword, const QString& input, bool atStart);

// The text an enabled rule acts on, or absent when it does not match.
std::optional<QString> payload(const QuickCommandRule& rule, const QString& input);

} // namespace QuickCommandMatcher
