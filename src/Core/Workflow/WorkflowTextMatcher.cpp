#include "Core/Workflow/WorkflowTextMatcher.h"

#include "Core/Graphemes.h"
#include "Core/TextFold.h"

#include <QHash>
#include <QList>
#include <QMutex>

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

// Characters are compared as whole grapheme clusters, each as one number so the distance tables
// compare integers: a cluster of one UTF-16 unit is that unit; longer ones are numbered from
// 0x10000 up, in one numbering for the whole program, so that a phrase keyed once compares with
// every text typed later.
int workflowTextClusterCode(const QString& cluster)
{
    static QMutex guard;
    static QHash<QString, int> numbers;
    const QMutexLocker lock(&guard);
    auto found = numbers.constFind(cluster);
    if (found == numbers.constEnd()) {
        found = numbers.insert(cluster, 0x10000 + int(numbers.size()));
    }
    return *found;
}

std::vector<int> workflowTextCodes(const QString& normalizedText)
{
    std::vector<int> result;
    if (normalizedText.size() == 1 && !normalizedText[0].isSurrogate()) {
        result.push_back(normalizedText[0].unicode()); // the common case: one raw character at a time
        return result;
    }
    if (Graphemes::isOneUnitPerCluster(normalizedText)) {
        result.reserve(std::size_t(normalizedText.size()));
        for (const QChar c : normalizedText) {
            result.push_back(c.unicode());
        }
        return result;
    }
    const QList<qsizetype> bounds = Graphemes::boundaries(normalizedText);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const qsizetype length = bounds[i + 1] - bounds[i];
        if (length == 1) {
            result.push_back(normalizedText[bounds[i]].unicode());
            continue;
        }
        result.push_back(workflowTextClusterCode(normalizedText.mid(bounds[i], length)));
    }
    return result;
}

std::uint64_t workflowTextCodeBit(int code)
{
    return std::uint64_t(1) << (unsigned(code) & 63U);
}

} // namespace

PhraseKey::PhraseKey(const QString& normalizedPhrase) : m_codes(workflowTextCodes(normalizedPhrase)) {}

NormalizedInput::NormalizedInput(const QString& raw)
{
    // Most texts have one unit a character; only the others need their boundaries found.
    const bool oneUnitPerCharacter = Graphemes::isOneUnitPerCluster(raw);
    const QList<qsizetype> bounds = oneUnitPerCharacter ? QList<qsizetype>() : Graphemes::boundaries(raw);
    const qsizetype count = oneUnitPerCharacter ? raw.size() : bounds.size() - 1;
    m_characters.reserve(std::size_t(count));
    m_rawRanges.reserve(std::size_t(count));
    // A long text (a pasted letter) repeats its characters: each distinct one is folded once. The
    // keys are views into the text, which outlives the table.
    QHash<QStringView, std::vector<int>> codesOfCluster;
    for (qsizetype i = 0; i < count; ++i) {
        const Range range = oneUnitPerCharacter ? Range{i, i + 1} : Range{bounds[i], bounds[i + 1]};
        if (range.length() == 1 && raw[range.start].unicode() < 0x80) {
            // ASCII folds to its lower case alone; only blanks and punctuation vanish.
            const QChar c = raw[range.start];
            if (!isDropped(c.unicode())) {
                m_characters.push_back(c.toLower().unicode());
                m_rawRanges.push_back(range);
            }
            continue;
        }
        const QStringView cluster = QStringView(raw).mid(range.start, range.length());
        auto codes = codesOfCluster.constFind(cluster);
        if (codes == codesOfCluster.cend()) {
            codes = codesOfCluster.insert(cluster, workflowTextCodes(normalized(cluster.toString())));
        }
        for (const int c : *codes) {
            m_characters.push_back(c);
            m_rawRanges.push_back(range);
        }
    }
    for (const int c : m_characters) {
        m_characterMask |= workflowTextCodeBit(c);
    }
}

std::optional<Range> NormalizedInput::bestRawRange(qsizetype end, const std::vector<int>& target,
                                                   int limit) const
{
    const qsizetype phraseLength = qsizetype(target.size());
    std::optional<qsizetype> bestStart;
    int bestDistance = limit + 1;
    for (qsizetype length = std::max<qsizetype>(1, phraseLength - limit); length <= phraseLength + limit;
         ++length) {
        const qsizetype start = end - length + 1;
        if (start < 0) {
            continue;
        }
        const int distance =
            editDistance(m_characters.data() + start, length, target.data(), phraseLength, limit);
        if (distance <= limit && distance < bestDistance) {
            bestStart = start;
            bestDistance = distance;
        }
    }
    if (!bestStart) {
        return std::nullopt;
    }
    return Range{m_rawRanges[*bestStart].start, m_rawRanges[end].end};
}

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
    return NormalizedInput(text).approximateRange(phrase);
}

std::optional<Range> NormalizedInput::approximateRange(const QString& phrase) const
{
    return approximateRangeOfKey(normalized(phrase));
}

std::optional<Range> NormalizedInput::approximateRangeOfKey(const QString& normalizedPhrase) const
{
    return approximateRangeOfCodes(workflowTextCodes(normalizedPhrase));
}

std::optional<Range> NormalizedInput::approximateRangeOfKey(const PhraseKey& phrase) const
{
    return approximateRangeOfCodes(phrase.m_codes);
}

bool NormalizedInput::mayContain(const std::vector<int>& target, int limit) const
{
    // An occurrence within `limit` edits keeps at least all but `limit` of the phrase's characters
    // as they are, so at least that many of them are in the text (a class's bit standing for any
    // of its characters can only count too many).
    const qsizetype needed = qsizetype(target.size()) - limit;
    qsizetype present = 0;
    for (const int c : target) {
        if ((m_characterMask & workflowTextCodeBit(c)) != 0 && ++present >= needed) {
            return true;
        }
    }
    return present >= needed;
}

std::optional<Range> NormalizedInput::approximateRangeOfCodes(const std::vector<int>& target) const
{
    if (target.empty() || m_characters.empty()) {
        return std::nullopt;
    }
    const int limit = allowedEdits(qsizetype(target.size()));
    if (!mayContain(target, limit)) {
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
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        next[0] = 0;
        for (std::size_t j = 1; j <= m; ++j) {
            const int diagonal = row[j - 1] + (target[j - 1] == m_characters[i] ? 0 : 1);
            next[j] = std::min({diagonal, next[j - 1] + 1, row[j] + 1});
        }
        std::swap(row, next);
        const int distance = row[m];
        if (distance > limit || (retained && distance >= retainedDistance)) {
            continue;
        }
        const auto range = bestRawRange(qsizetype(i), target, limit);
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

bool NormalizedInput::startsWord(qsizetype position) const
{
    if (position == 0) {
        return true;
    }
    // A blank or a punctuation mark, which have no normalised character, lies in between.
    return m_rawRanges[position - 1].end < m_rawRanges[position].start;
}

bool NormalizedInput::endsWord(qsizetype position) const
{
    if (position + 1 == qsizetype(m_characters.size())) {
        return true;
    }
    return m_rawRanges[position].end < m_rawRanges[position + 1].start;
}

// Like `bestRawRange`, over the characters still standing (`scanned`, where `positions` says
// which normalised character each one is), and only stretches that may be cut.
std::optional<NormalizedInput::Stretch>
NormalizedInput::bestCuttableStretch(const std::vector<int>& scanned, const std::vector<qsizetype>& positions,
                                     qsizetype end, const std::vector<int>& target, int limit) const
{
    const qsizetype phraseLength = qsizetype(target.size());
    std::optional<Stretch> best;
    for (qsizetype length = std::max<qsizetype>(1, phraseLength - limit); length <= phraseLength + limit;
         ++length) {
        const qsizetype start = end - length + 1;
        if (start < 0) {
            continue;
        }
        const int distance = editDistance(scanned.data() + start, length, target.data(), phraseLength, limit);
        if (distance > limit || (best && distance >= best->distance)) {
            continue;
        }
        const bool cuttable =
            distance == 0 || ((scanned[start] == target.front() || startsWord(positions[start])) &&
                              (scanned[end] == target.back() || endsWord(positions[end])));
        if (cuttable) {
            best = Stretch{start, distance};
        }
    }
    return best;
}

std::vector<Range> NormalizedInput::cutRanges(const QStringList& phrases) const
{
    std::vector<Range> cuts;
    std::vector<bool> standing(m_characters.size(), true);
    for (const QString& phrase : phrases) {
        const std::vector<int> target = workflowTextCodes(normalized(phrase));
        if (target.empty()) {
            continue;
        }
        const int limit = allowedEdits(qsizetype(target.size()));
        const std::size_t m = target.size();
        std::vector<qsizetype> sequence; // the characters no earlier cut took
        for (std::size_t i = 0; i < m_characters.size(); ++i) {
            if (standing[i]) {
                sequence.push_back(qsizetype(i));
            }
        }
        // A stack of the characters scanned and not cut, and the search row after the last (the
        // same approximate substring search as `approximateRange`). A cut pops its stretch and
        // the search goes on from the row before it, so the text on both sides of a cut is
        // searched as one, as if it had been cut out and searched again. The row needs no
        // history: a stretch longer than twice the phrase costs more edits than none at all, so
        // the row after any character follows from the 2m characters before it.
        std::vector<qsizetype> positions;
        std::vector<qsizetype> sequenceIndex;
        std::vector<int> scanned;
        std::vector<int> row(m + 1);
        std::vector<int> nextRow(m + 1);
        const auto startRow = [&] {
            for (std::size_t j = 0; j <= m; ++j) {
                row[j] = int(j);
            }
        };
        const auto advance = [&](int character) {
            nextRow[0] = 0;
            for (std::size_t j = 1; j <= m; ++j) {
                const int diagonal = row[j - 1] + (target[j - 1] == character ? 0 : 1);
                nextRow[j] = std::min({diagonal, nextRow[j - 1] + 1, row[j] + 1});
            }
            std::swap(row, nextRow);
            return row[m];
        };
        const auto push = [&](qsizetype index) {
            const qsizetype position = sequence[std::size_t(index)];
            positions.push_back(position);
            sequenceIndex.push_back(index);
            scanned.push_back(m_characters[std::size_t(position)]);
            return advance(scanned.back());
        };
        const auto popTo = [&](qsizetype size) {
            positions.resize(std::size_t(size));
            sequenceIndex.resize(std::size_t(size));
            scanned.resize(std::size_t(size));
            startRow();
            for (qsizetype i = std::max<qsizetype>(0, size - 2 * qsizetype(m)); i < size; ++i) {
                advance(scanned[std::size_t(i)]);
            }
        };
        startRow();

        qsizetype next = 0;
        const qsizetype count = qsizetype(sequence.size());
        while (next < count) {
            if (push(next++) > limit) {
                continue;
            }
            qsizetype end = qsizetype(scanned.size()) - 1;
            std::optional<Stretch> best = bestCuttableStretch(scanned, positions, end, target, limit);
            if (!best) {
                continue;
            }
            // An approximate occurrence gives way to a better one that overlaps it, found by
            // reading on as far as an overlapping one can end.
            for (qsizetype ahead = 0; best->distance > 0 && ahead < qsizetype(m) + limit && next < count;
                 ++ahead) {
                if (push(next++) >= best->distance) {
                    continue;
                }
                const qsizetype candidateEnd = qsizetype(scanned.size()) - 1;
                if (const auto better = bestCuttableStretch(scanned, positions, candidateEnd, target, limit);
                    better && better->distance < best->distance) {
                    best = better;
                    end = candidateEnd;
                }
            }
            cuts.push_back(Range{m_rawRanges[std::size_t(positions[std::size_t(best->start)])].start,
                                 m_rawRanges[std::size_t(positions[std::size_t(end)])].end});
            for (qsizetype i = best->start; i <= end; ++i) {
                standing[std::size_t(positions[std::size_t(i)])] = false;
            }
            next = sequenceIndex[std::size_t(end)] + 1;
            popTo(best->start);
        }
    }
    std::sort(cuts.begin(), cuts.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    return cuts;
}

QString withoutPhrases(const QString& text, const QStringList& phrases)
{
    return withoutPhrases(text, NormalizedInput(text), phrases);
}

QString withoutPhrases(const QString& text, const NormalizedInput& normalizedText, const QStringList& phrases)
{
    const std::vector<Range> cuts = normalizedText.cutRanges(phrases);
    QString kept;
    kept.reserve(text.size());
    qsizetype from = 0;
    for (const Range& cut : cuts) {
        if (cut.start > from) {
            kept.append(QStringView(text).mid(from, cut.start - from));
        }
        from = std::max(from, cut.end);
    }
    kept.append(QStringView(text).mid(from));
    return kept;
}

} // namespace WorkflowTextMatcher
