#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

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
    std::vector<int> codes(const QString& normalizedText) const;

    std::vector<int> m_characters;
    std::vector<Range> m_rawRanges;
    // Numbers for characters longer than one UTF-16 unit, shared by the text and its phrases.
    mutable QHash<QString, int> m_longCodes;
};

// The raw range of the best approximate occurrence of `phrase` in `text`, or absent.
std::optional<Range> approximateRange(const QString& phrase, const QString& text);

// `text` without the ranges `NormalizedInput::cutRanges` gives for the phrases; `normalizedText`,
// when given, is `text` already normalised.
QString withoutPhrases(const QString& text, const QStringList& phrases);
QString withoutPhrases(const QString& text, const NormalizedInput& normalizedText,
                       const QStringList& phrases);

} // namespace WorkflowTextMatcher
