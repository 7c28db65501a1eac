#include "Core/FoldedTextSearch.h"

#include <numeric>

namespace {

// Folds `text` onto `into` as a search ignoring case compares it: each character (a surrogate pair
// as one) by its simple case folding, so that a case-sensitive search of folded texts finds what a
// case-ignoring search of the texts finds.
void appendCaseFolded(QString& into, QStringView text)
{
    const qsizetype at = into.size();
    into.resize(at + text.size());
    char16_t* out = reinterpret_cast<char16_t*>(into.data()) + at;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            // Tens of thousands of addresses are ASCII: their letters fold to the small ones.
            out[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < length && text[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            out[i] = QChar::highSurrogate(folded);
            out[i + 1] = QChar::lowSurrogate(folded);
            ++i;
        } else {
            out[i] = char16_t(QChar::toCaseFolded(char32_t(unit)));
        }
    }
}

// What is put between two texts. A match that runs over it is not taken (matching checks each
// match's end), so it need not be a character a search cannot hold.
constexpr char16_t kFoldedTextSeparator = u'\n';

} // namespace

void FoldedTextSearch::reserve(qsizetype characters, qsizetype texts)
{
    m_folded.reserve(characters + texts);
    m_starts.reserve(texts + 1);
}

void FoldedTextSearch::endText()
{
    if (m_open) {
        m_folded += QChar(kFoldedTextSeparator);
        m_open = false;
    }
}

void FoldedTextSearch::beginText()
{
    endText();
    m_starts.append(m_folded.size());
    m_open = true;
}

void FoldedTextSearch::append(QStringView part)
{
    appendCaseFolded(m_folded, part);
}

void FoldedTextSearch::finish()
{
    endText();
    m_starts.append(m_folded.size());
}

QList<qsizetype> FoldedTextSearch::matching(const QString& search) const
{
    const QString trimmed = search.trimmed();
    QList<qsizetype> places;
    if (trimmed.isEmpty()) {
        places.resize(size());
        std::iota(places.begin(), places.end(), 0);
        return places;
    }
    QString query;
    query.reserve(trimmed.size());
    appendCaseFolded(query, trimmed);
    const QStringView text(m_folded);
    // The matches come in the order of the texts: the text holding each is found by walking on
    // from the last one's, over the starts read straight from the list.
    const qsizetype* const starts = m_starts.constData();
    qsizetype place = 0;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype found = text.indexOf(query, from);
        if (found < 0) {
            break;
        }
        while (starts[place + 1] <= found) {
            ++place;
        }
        if (found + query.size() <= starts[place + 1] - 1) {
            places.append(place);
            from = starts[place + 1]; // one match is enough: on to the next text
        } else {
            from = found + 1; // ran into the next text: not a match of this one
        }
    }
    return places;
}
