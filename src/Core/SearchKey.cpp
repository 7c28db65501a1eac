/*
 * Builds a key in one pass at construction: the folded text becomes katakana, then its character
 * boundaries, word ranges and unit mask are measured on that final text. All offsets therefore
 * refer to the keyed text, not to the text as typed.
 */
#include "Core/SearchKey.h"

#include "Core/Graphemes.h"
#include "Core/KanaSearchFolding.h"
#include "Core/TextFold.h"

#include <algorithm>

namespace {

bool isWordSeparator(QChar c)
{
    return c.isSpace() || c == u'-' || c == u'_';
}

} // namespace

QString SearchKey::keyText(const QString& text)
{
    return KanaSearchFolding::katakana(TextFold::fold(text));
}

SearchKey::SearchKey(const QString& text) : SearchKey(FoldedText{}, TextFold::fold(text)) {}

SearchKey SearchKey::ofFolded(const QString& folded)
{
    return SearchKey(FoldedText{}, folded);
}

SearchKey::SearchKey(FoldedText, const QString& folded) : m_text(KanaSearchFolding::katakana(folded))
{
    if (Graphemes::isOneUnitPerCluster(m_text)) {
        m_length = m_text.size();
    } else {
        m_bounds = Graphemes::boundaries(m_text);
        // The boundaries include both the start and the end, so there is one more of them than
        // characters.
        m_length = m_bounds.size() - 1;
    }
    qsizetype start = -1;
    // Runs one step past the end so that a last word is closed too: "ab-c" gives {0, 2} and {3,
    // 4}.
    for (qsizetype i = 0; i <= m_text.size(); ++i) {
        const bool separator = i == m_text.size() || isWordSeparator(m_text[i]);
        if (!separator && start < 0) {
            start = i;
        } else if (separator && start >= 0) {
            m_words.append({start, i});
            start = -1;
        }
    }
    for (const QChar c : m_text) {
        // Units 64 apart share a bit, so a set bit proves nothing while a clear one proves
        // absence.
        m_mask |= std::uint64_t(1) << (c.unicode() % 64);
    }
}

bool SearchKey::isBoundary(qsizetype offset) const
{
    if (m_bounds.isEmpty()) {
        return offset >= 0 && offset <= m_text.size();
    }
    return std::binary_search(m_bounds.cbegin(), m_bounds.cend(), offset);
}

qsizetype SearchKey::characterIndex(qsizetype offset) const
{
    if (m_bounds.isEmpty()) {
        return offset;
    }
    // An offset inside a character gives the index of the next boundary.
    return std::lower_bound(m_bounds.cbegin(), m_bounds.cend(), offset) - m_bounds.cbegin();
}
