#include "Core/Workflow/WorkflowTextMatcher.h"

#include "Core/Graphemes.h"
#include "Core/TextFold.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace WorkflowTextMatcher {

namespace {

// Katakana to hiragana by code point: the two blocks are laid out alike. Voiced forms were
// already split off by folding, so the plain letters and the iteration marks are all that remain.
QString katakanaToHiragana(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE) {
            c = QChar(char16_t(u - 0x60));
        }
    }
    return text;
}

bool isDropped(char32_t u)
{
    if (QChar::isSpace(u)) {
        return true;
    }
    switch (QChar::category(u)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

// Characters are compared as whole grapheme clusters; each distinct cluster gets one number so
// the distance tables compare integers.
class CharacterCodes {
public:
    int code(const QString& cluster)
    {
        const auto found = m_codes.constFind(cluster);
        if (found != m_codes.constEnd()) {
            return *found;
        }
        const int next = int(m_codes.size());
        m_codes.insert(cluster, next);
        return next;
    }

    std::vector<int> codes(const QString& normalizedText)
    {
        std::vector<int> result;
        const QList<qsizetype> bounds = Graphemes::boundaries(normalizedText);
        for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
            result.push_back(code(normalizedText.mid(bounds[i], bounds[i + 1] - bounds[i])));
        }
        return result;
    }

private:
    QHash<QString, int> m_codes;
};

// A raw text in normalised form: the normalised characters, and for each the raw character it
// came from. Raw characters that normalise to nothing have no entry.
struct NormalizedInput {
    std::vector<int> characters;
    std::vector<Range> rawRanges;

    NormalizedInput(const QString& raw, CharacterCodes& codes)
    {
        const QList<qsizetype> bounds = Graphemes::boundaries(raw);
        for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
            const Range range{bounds[i], bounds[i + 1]};
            for (int c : codes.codes(normalized(raw.mid(range.start, range.length())))) {
                characters.push_back(c);
                rawRanges.push_back(range);
            }
        }
    }

    std::optional<Range> bestRawRange(qsizetype end, const std::vector<int>& target, int limit) const;
};

// Levenshtein distance, or limit + 1 as soon as it is certain to exceed the limit.
int editDistance(const int* a, qsizetype aLength, const int* b, qsizetype bLength, int limit)
{
    if (std::abs(aLength - bLength) > limit) {
        return limit + 1;
    }
    std::vector<int> previous(bLength + 1);
    std::vector<int> current(bLength + 1);
    for (qsizetype j = 0; j <= bLength; ++j) {
        previous[j] = int(j);
    }
    for (qsizetype i = 1; i <= aLength; ++i) {
        current[0] = int(i);
        int rowMinimum = current[0];
        for (qsizetype j = 1; j <= bLength; ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({substitution, current[j - 1] + 1, previous[j] + 1});
            rowMinimum = std::min(rowMinimum, current[j]);
        }
        if (rowMinimum > limit) {
            return limit + 1;
        }
        std::swap(previous, current);
    }
    return previous[bLength];
}

std::optional<Range> NormalizedInput::bestRawRange(qsizetype end, const std::vector<int>& target, int limit) const
{
    const qsizetype phraseLength = qsizetype(target.size());
    std::optional<qsizetype> bestStart;
    int bestDistance = limit + 1;
    for (qsizetype length = std::max<qsizetype>(1, phraseLength - limit); length <= phraseLength + limit; ++length) {
        const qsizetype start = end - length + 1;
        if (start < 0) {
            continue;
        }
        const int distance = editDistance(characters.data() + start, length, target.data(), phraseLength, limit);
        if (distance <= limit && distance < bestDistance) {
            bestStart = start;
            bestDistance = distance;
        }
    }
    if (!bestStart) {
        return std::nullopt;
    }
    return Range{rawRanges[*bestStart].start, rawRanges[end].end};
}

} // namespace

QString normalized(const QString& text)
{
    const QString kana = katakanaToHiragana(TextFold::fold(text));
    QString kept;
    kept.reserve(kana.size());
    for (const char32_t u : kana.toUcs4()) {
        if (!isDropped(u)) {
            kept.append(QString::fromUcs4(&u, 1));
        }
    }
    return kept.toLower();
}

int allowedEdits(qsizetype normalizedLength)
{
    if (normalizedLength <= 2) {
        return 0;
    }
    return normalizedLength <= 7 ? 1 : 2;
}

std::optional<Range> approximateRange(const QString& phrase, const QString& text)
{
    CharacterCodes codes;
    const std::vector<int> target = codes.codes(normalized(phrase));
    if (target.empty()) {
        return std::nullopt;
    }
    const int limit = allowedEdits(qsizetype(target.size()));
    const NormalizedInput input(text, codes);
    if (input.characters.empty()) {
        return std::nullopt;
    }

    // Approximate substring search: row[j] is the least edit distance between the first j phrase
    // characters and any stretch of the text ending at the current character.
    const std::size_t m = target.size();
    std::vector<int> row(m + 1);
    std::vector<int> next(m + 1);
    for (std::size_t j = 0; j <= m; ++j) {
        row[j] = int(j);
    }
    std::optional<Range> retained;
    int retainedDistance = limit + 1;
    for (std::size_t i = 0; i < input.characters.size(); ++i) {
        next[0] = 0;
        for (std::size_t j = 1; j <= m; ++j) {
            const int diagonal = row[j - 1] + (target[j - 1] == input.characters[i] ? 0 : 1);
            next[j] = std::min({diagonal, next[j - 1] + 1, row[j] + 1});
        }
        std::swap(row, next);
        const int distance = row[m];
        if (distance > limit || (retained && distance >= retainedDistance)) {
            continue;
        }
        const auto range = input.bestRawRange(qsizetype(i), target, limit);
        if (!range) {
            continue;
        }
        retained = range;
        retainedDistance = distance;
        if (distance == 0) {
            break;
        }
    }
    return retained;
}

} // namespace WorkflowTextMatcher
