#pragma once

#include "Models/QuickCommandRule.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Which part of a typed text a quick command acts on, and the address a web rule opens.
namespace QuickCommandMatcher {

// Every "{query}" of the template replaced by the percent-encoded query (with "&", "+", "=", "?"
// and "#" escaped too, so the query stays one value); only http and https addresses are given.
std::optional<QUrl> webURL(const QString& urlTemplate, const QString& query);

// A text matched against many keywords (every rule, every call word): its character boundaries
// are found once, when a keyword first needs them, not again for each keyword; a pasted text has
// a hundred thousand of them.
class KeywordInput {
public:
    explicit KeywordInput(const QString& text);

    const QString& text() const { return m_text; }
    // How many characters the text has.
    qsizetype characterCount() const;
    // Where the `n`th character starts (0 ≤ n ≤ characterCount(); the text's size for the last).
    qsizetype boundary(qsizetype n) const;

private:
    const QList<qsizetype>& boundaries() const;

    QString m_text;
    // Most texts (Latin, kana, kanji) have one unit a character: offsets are then positions, and
    // no list of a hundred thousand boundaries is made.
    bool m_oneUnitPerCharacter = true;
    mutable std::optional<QList<qsizetype>> m_boundaries;
};

// The input without the keyword at its start (or end), when the keyword stands there, compared
// ignoring case, and is separated from the rest by white space; the rest trimmed and not empty.
// Counts are in user-perceived characters.
std::optional<QString> payloadByRemovingKeyword(const QString& keyword, const QString& input, bool atStart);
std::optional<QString> payloadByRemovingKeyword(const QString& keyword, const KeywordInput& input,
                                                bool atStart);

// The text an enabled rule acts on, or absent when it does not match.
std::optional<QString> payload(const QuickCommandRule& rule, const QString& input);
// The same for an input already trimmed.
std::optional<QString> payload(const QuickCommandRule& rule, const KeywordInput& trimmedInput);

} // namespace QuickCommandMatcher
