#pragma once

#include "Core/SearchKey.h"

#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>
#include <optional>

// How well typed text matches a name, as one number; absent means no match and the caller drops
// the candidate. From strongest: exact 1000, a registered alias inside the query 888–960, prefix
// up to 760, word prefix 620, containment up to 470, letters in order 80–300, empty query 10.
namespace SearchScorer {

// Keys both texts afresh (for names without a kept key).
std::optional<double> textScore(const QString& query, const QString& candidate);
// The per-keystroke form: the name's key is kept, only the query is keyed.
std::optional<double> textScore(const SearchKey& query, const SearchKey& candidate);

// A query as the contained-alias rule reads it, prepared once per query: its key, and for a long
// text (a paste) which pairs of neighbouring code units it holds, so that an alias that cannot
// occur in it is told from the alias alone, not by a walk over the whole text for every alias.
class AliasQuery {
public:
    AliasQuery() = default;
    explicit AliasQuery(const SearchKey& key);

    const SearchKey& key() const { return m_key; }
    // False only when `alias` cannot occur inside the query.
    bool mayContain(const SearchKey& alias) const;

private:
    static constexpr std::size_t kPairBits = std::size_t(1) << 16;
    static std::size_t pairBit(char16_t first, char16_t second);

    SearchKey m_key;
    std::shared_ptr<const std::bitset<kPairBits>> m_pairs; // none for a short query
};

// A registered alias (two characters or more) that occurs inside the query lifts its candidate:
// 880 + 4 × its length up to 20, the longest contained alias (the earliest among equals) counting.
std::optional<double> containedAliasScore(const QString& query, const QStringList& aliases);
std::optional<double> containedAliasScore(const AliasQuery& query, const QList<SearchKey>& aliases);

} // namespace SearchScorer
