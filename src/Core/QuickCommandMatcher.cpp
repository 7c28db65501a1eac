/*
 * Matches typed text against quick command keywords and builds the address for web rules.
 * payload() checks that the rule is enabled and the text not empty, then returns the whole text
 * for a fallback rule or hands it to payloadByRemovingKeyword(). That function cuts at character
 * boundaries supplied by KeywordInput, so one prepared input can serve many keywords.
 */
#include "Core/QuickCommandMatcher.h"

#include "Core/Graphemes.h"

namespace QuickCommandMatcher {

std::optional<QUrl> webURL(const QString& urlTemplate, const QString& query)
{
    // The characters a URL query may hold unescaped, less the five that would split or end it.
    static const QByteArray keepUnescaped("!$'()*,;:@/");
    // "a&b=c" becomes "a%26b%3Dc". Braces are escaped too, so a typed "{query}" ends up as plain
    // text in the address.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(query, keepUnescaped));
    QString text = urlTemplate;
    text.replace(QStringLiteral("{query}"), encoded, Qt::CaseSensitive);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return std::nullopt;
    }
    return url;
}

KeywordInput::KeywordInput(const QString& text)
    : m_text(text), m_oneUnitPerCharacter(Graphemes::isOneUnitPerCluster(text))
{}

qsizetype KeywordInput::characterCount() const
{
    // The list also holds the end of the text, so it is one longer than the number of characters.
    return m_oneUnitPerCharacter ? m_text.size() : boundaries().size() - 1;
}

qsizetype KeywordInput::boundary(qsizetype n) const
{
    return m_oneUnitPerCharacter ? n : boundaries()[n];
}

const QList<qsizetype>& KeywordInput::boundaries() const
{
    if (!m_boundaries) {
        m_boundaries = Graphemes::boundaries(m_text);
    }
    return *m_boundaries;
}

std::optional<QString> payloadByRemovingKeyword(const QString& keyword, const QString& input, bool atStart)
{
    return payloadByRemovingKeyword(keyword, KeywordInput(input), atStart);
}

std::optional<QString> payloadByRemovingKeyword(const QString& keyword, const KeywordInput& prepared,
                                                bool atStart)
{
    if (keyword.isEmpty()) {
        return std::nullopt;
    }
    const QString& input = prepared.text();
    const qsizetype inputCount = prepared.characterCount();
    const qsizetype keywordCount = Graphemes::count(keyword);
    // At least one character must be left over for the space. This also keeps the positions below
    // in range: boundary(keywordCount) lies inside the text, and inputCount - keywordCount - 1 is
    // not negative.
    if (keywordCount >= inputCount) {
        return std::nullopt;
    }
    QString rest;
    if (atStart) {
        const qsizetype end = prepared.boundary(keywordCount);
        if (input.left(end).compare(keyword, Qt::CaseInsensitive) != 0 || !input.at(end).isSpace()) {
            return std::nullopt;
        }
        rest = input.mid(end);
    } else {
        // "天気 g" has 4 characters and the keyword "g" has 1: the keyword starts at 3, and the
        // character at 2 must be the space.
        const qsizetype start = prepared.boundary(inputCount - keywordCount);
        const qsizetype before = prepared.boundary(inputCount - keywordCount - 1);
        if (input.mid(start).compare(keyword, Qt::CaseInsensitive) != 0 || !input.at(before).isSpace()) {
            return std::nullopt;
        }
        rest = input.left(start);
    }
    rest = rest.trimmed();
    // Happens for an input that was not trimmed, such as "g " with the keyword "g".
    if (rest.isEmpty()) {
        return std::nullopt;
    }
    return rest;
}

std::optional<QString> payload(const QuickCommandRule& rule, const QString& input)
{
    return payload(rule, KeywordInput(input.trimmed()));
}

std::optional<QString> payload(const QuickCommandRule& rule, const KeywordInput& trimmedInput)
{
    if (!rule.isEnabled) {
        return std::nullopt;
    }
    const QString& trimmed = trimmedInput.text();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    switch (rule.placement) {
    case QuickCommandRule::Placement::fallback:
        return trimmed;
    case QuickCommandRule::Placement::prefix:
        return payloadByRemovingKeyword(rule.keyword, trimmedInput, true);
    case QuickCommandRule::Placement::suffix:
        return payloadByRemovingKeyword(rule.keyword, trimmedInput, false);
    }
    return std::nullopt;
}

} // namespace QuickCommandMatcher
