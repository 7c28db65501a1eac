#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// The search key of a text: the shared fold (width, case, diacritics, trimmed) with hiragana
// folded to katakana, so "ＳＡＦＡＲＩ" meets "safari" and a hiragana query meets a katakana name.
// A key also keeps what scoring needs of the text (character positions, where its words start,
// which characters occur), so a name is keyed once and only the query is keyed per keystroke.
class SearchKey {
public:
    SearchKey() = default;
    explicit SearchKey(const QString& text);

    // The key of a text already folded (TextFold::fold): the same as SearchKey(text), without
    // folding it again.
    static SearchKey ofFolded(const QString& folded);

    // The keyed text alone, for callers that compare keys.
    static QString keyText(const QString& text);

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // Length in characters (grapheme clusters).
    qsizetype length() const { return m_length; }
    // Whether a UTF-16 offset falls between two characters, and the character index there.
    bool isBoundary(qsizetype offset) const;
    qsizetype characterIndex(qsizetype offset) const;
    // Start and end offsets of the words: pieces between whitespace, "-" and "_".
    const QList<std::pair<qsizetype, qsizetype>>& words() const { return m_words; }
    // One bit per class of code unit present; a key whose bits are not all present in another
    // cannot occur in it, even letter by letter.
    std::uint64_t unitMask() const { return m_mask; }
    // Character boundaries as UTF-16 offsets, or empty when every unit is one character.
    const QList<qsizetype>& boundaries() const { return m_bounds; }

private:
    struct FoldedText {};
    SearchKey(FoldedText, const QString& folded);

    QString m_text;
    qsizetype m_length = 0;
    QList<qsizetype> m_bounds;
    QList<std::pair<qsizetype, qsizetype>> m_words;
    std::uint64_t m_mask = 0;
};
