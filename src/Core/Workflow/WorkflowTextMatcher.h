#pragma once

#include <QString>

#include <optional>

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

// The raw range of the best approximate occurrence of `phrase` in `text`, or absent.
std::optional<Range> approximateRange(const QString& phrase, const QString& text);

} // namespace WorkflowTextMatcher
