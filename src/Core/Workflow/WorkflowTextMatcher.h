#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Tolerant text comparison for command triggers: texts are compared in a normalised form (case,
// marks, width and the two kana scripts alike; white space and punctuation dropped), and phrases
// are found approximately, then located back in the raw text so exactly that stretch can be cut.
namespace WorkflowTextMatcher {

// A stretch of a raw text in UTF-16 offsets: [start, end).
struct Range {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype length() const { return end - start; }
    bool operator==(const Range&) const = default;
};

QString normalized(const QString& text);

// Edits a phrase may differ by: none up to 2 characters, 1 up to 7, 2 from 8 on.
int allowedEdits(qsizetype normalizedLength);

// A phrase in the compared form, made once per phrase and then looked for in any number of texts:
// its characters as numbers and which classes of them it has.
class PhraseKey {
public:
    PhraseKey() = default;
    // `normalizedPhrase` is `normalized(phrase)`.
    explicit PhraseKey(const QString& normalizedPhrase);

    bool isEmpty() const { return m_codes.empty(); }

private:
    friend class NormalizedInput;
    std::vector<int> m_codes;
};

// A raw text in normalised form, kept so that several phrases can be looked for in one text
// without normalising it again: the normalised characters, and for each the raw character it came
// from. Raw characters that normalise to nothing (blanks, punctuation) have no entry.
class NormalizedInput {
public:
    explicit NormalizedInput(const QString& raw);

    // The raw range of the best approximate occurrence of `phrase`, or absent.
    std::optional<Range> approximateRange(const QString& phrase) const;
    // The same for a phrase already in normalised form (`normalized(phrase)`).
    std::optional<Range> approximateRangeOfKey(const QString& normalizedPhrase) const;
    std::optional<Range> approximateRangeOfKey(const PhraseKey& phrase) const;

    // The raw ranges to cut so that no occurrence of the phrases is left, the phrases taken in the
    // given order and each cut wherever it occurs, also where an earlier cut brought its pieces
    // together. Exact occurrences are cut anywhere; an approximate one only where it cannot be
    // the end of somebody else's word: each of its ends is the phrase's own first or last
    // character or lies at the edge of the text, a blank or a punctuation mark. One scan per
    // phrase over this normalised copy, so the cost grows with the text's length, not its square.
    std::vector<Range> cutRanges(const QStringList& phrases) const;

private:
    struct Stretch {
        qsizetype start = 0; // in the scanned characters
        int distance = 0;
    };

    std::optional<Range> bestRawRange(qsizetype end, const std::vector<int>& target, int limit) const;
    std::optional<Stretch> bestCuttableStretch(const std::vector<int>& scanned,
                                               const std::vector<qsizetype>& positions, qsizetype end,
                                               const std::vector<int>& target, int limit) const;
    bool startsWord(qsizetype position) const;
    bool endsWord(qsizetype position) const;
    std::optional<Range> approximateRangeOfCodes(const std::vector<int>& target) const;
    // Whether enough of the phrase's characters occur in the text for an occurrence with the
    // allowed edits: most phrases are ruled out here, without the distance tables.
    bool mayContain(const std::vector<int>& target, int limit) const;

    std::vector<int> m_characters;
    std::vector<Range> m_rawRanges;
    // One bit per class of character number (its low six bits) present in the text.
    std::uint64_t m_characterMask = 0;
};

// The raw range of the best approximate occurrence of `phrase` in `text`, or absent.
std::optional<Range> approximateRange(const QString& phrase, const QString& text);

// `text` without the ranges `NormalizedInput::cutRanges` gives for the phrases; `normalizedText`,
// when given, is `text` already normalised.
QString withoutPhrases(const QString& text, const QStringList& phrases);
QString withoutPhrases(const QString& text, const NormalizedInput& normalizedText,
                       const QStringList& phrases);

} // namespace WorkflowTextMatcher
