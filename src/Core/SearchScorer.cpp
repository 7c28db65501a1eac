#include "Core/SearchScorer.h"

#include "Core/PlainText.h"

#include <algorithm>

namespace {

// The first occurrence of `needle` in `haystack` that starts and ends between characters, as a
// UTF-16 offset, or -1.
qsizetype find(const SearchKey& haystack, const SearchKey& needle)
{
    // Names and queries are short: a plain scan beats the library's search, which sets up a
    // skip table on every call.
    const QStringView text(haystack.text());
    const QStringView part(needle.text());
    if (part.isEmpty()) {
        return 0;
    }
    const char16_t first = part.front().unicode();
    const char16_t* units = text.utf16();
    for (qsizetype at = 0; at + part.size() <= text.size(); ++at) {
        if (units[at] == first && PlainText::startsWith(text.mid(at), part) && haystack.isBoundary(at) &&
            haystack.isBoundary(at + part.size())) {
            return at;
        }
    }
    return -1;
}

bool hasWordStartingWith(const SearchKey& candidate, const SearchKey& query)
{
    const QStringView text(candidate.text());
    const qsizetype n = query.text().size();
    for (const auto& [start, end] : candidate.words()) {
        if (end - start >= n && PlainText::occursAt(text, start, query.text()) &&
            candidate.isBoundary(start + n)) {
            return true;
        }
    }
    return false;
}

// The characters of `key` one by one, as views into its text.
QList<QStringView> characters(const SearchKey& key)
{
    QList<QStringView> out;
    const QStringView text(key.text());
    if (key.boundaries().isEmpty()) {
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            out.append(text.mid(i, 1));
        }
        return out;
    }
    const auto& bounds = key.boundaries();
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        out.append(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
    }
    return out;
}

// Greedy walk over the candidate: each character of the query matches the earliest following
// equal character; the characters skipped between matches make the gap. `Characters` is a text
// view (one unit per character) or a list of character views.
template <typename Characters> std::optional<qsizetype> greedyGap(const Characters& c, const Characters& q)
{
    qsizetype cursor = 0;
    qsizetype previous = -1;
    qsizetype gap = 0;
    for (qsizetype i = 0; i < c.size() && cursor < q.size(); ++i) {
        if (c[i] == q[cursor]) {
            if (previous >= 0) {
                gap += i - previous - 1;
            }
            previous = i;
            ++cursor;
        }
    }
    return cursor == q.size() ? std::optional(gap) : std::nullopt;
}

std::optional<qsizetype> inOrderGap(const SearchKey& candidate, const SearchKey& query)
{
    // Each character of the query takes one of the candidate's: a longer query (a pasted text)
    // fails here, before its characters are listed once more for every name.
    if (query.length() > candidate.length()) {
        return std::nullopt;
    }
    if (candidate.boundaries().isEmpty() && query.boundaries().isEmpty()) {
        return greedyGap(QStringView(candidate.text()), QStringView(query.text()));
    }
    return greedyGap(characters(candidate), characters(query));
}

} // namespace

namespace SearchScorer {

std::optional<double> textScore(const QString& query, const QString& candidate)
{
    return textScore(SearchKey(query), SearchKey(candidate));
}

std::optional<double> textScore(const SearchKey& query, const SearchKey& candidate)
{
    if (query.isEmpty()) {
        return 10.0;
    }
    // Every rule needs each character of the query somewhere in the candidate: most names fail
    // here, on one comparison of bits.
    if ((query.unitMask() & ~candidate.unitMask()) != 0) {
        return std::nullopt;
    }
    const QString& q = query.text();
    const QString& c = candidate.text();
    const bool prefix = PlainText::startsWith(c, q);
    if (prefix && c.size() == q.size()) {
        return 1000.0;
    }
    if (prefix && candidate.isBoundary(q.size())) {
        return 760.0 - 0.2 * double(candidate.length() - query.length());
    }
    if (hasWordStartingWith(candidate, query)) {
        return 620.0;
    }
    if (const qsizetype at = find(candidate, query); at >= 0) {
        return 470.0 - double(candidate.characterIndex(at));
    }
    if (const auto gap = inOrderGap(candidate, query)) {
        return std::max(300.0 - 8.0 * double(*gap), 80.0);
    }
    return std::nullopt;
}

AliasQuery::AliasQuery(const SearchKey& key) : m_key(key)
{
    // Below this many units a walk over the query costs less than the table.
    constexpr qsizetype kPairedQuery = 64;
    const QString& text = key.text();
    if (text.size() < kPairedQuery) {
        return;
    }
    auto pairs = std::make_shared<std::bitset<kPairBits>>();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        pairs->set(pairBit(text[i].unicode(), text[i + 1].unicode()));
    }
    m_pairs = std::move(pairs);
}

std::size_t AliasQuery::pairBit(char16_t first, char16_t second)
{
    return (std::size_t(first) * 40503u + std::size_t(second)) % kPairBits;
}

bool AliasQuery::mayContain(const SearchKey& alias) const
{
    if ((alias.unitMask() & ~m_key.unitMask()) != 0) {
        return false;
    }
    if (!m_pairs) {
        return true;
    }
    const QString& text = alias.text();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (!m_pairs->test(pairBit(text[i].unicode(), text[i + 1].unicode()))) {
            return false;
        }
    }
    return true;
}

std::optional<double> containedAliasScore(const QString& query, const QStringList& aliases)
{
    QList<SearchKey> keys;
    keys.reserve(aliases.size());
    for (const QString& alias : aliases) {
        keys.append(SearchKey(alias));
    }
    return containedAliasScore(AliasQuery(SearchKey(query)), keys);
}

std::optional<double> containedAliasScore(const AliasQuery& aliasQuery, const QList<SearchKey>& aliases)
{
    const SearchKey& query = aliasQuery.key();
    if (query.isEmpty()) {
        return std::nullopt;
    }
    qsizetype longest = 0;
    for (const SearchKey& alias : aliases) {
        if (alias.length() > 1 && alias.length() > longest && aliasQuery.mayContain(alias) &&
            find(query, alias) >= 0) {
            longest = alias.length();
        }
    }
    if (longest == 0) {
        return std::nullopt;
    }
    return 880.0 + 4.0 * double(std::min<qsizetype>(longest, 20));
}

} // namespace SearchScorer
