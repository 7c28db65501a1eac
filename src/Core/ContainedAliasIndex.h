#pragma once

#include "Core/SearchKey.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The registered aliases of many candidates in one trie of their keyed texts, for the rule of
// SearchScorer::containedAliasScore: one walk over the query finds every alias it holds, however
// many candidates have aliases, where the rule alone walks the query once for each alias (a pasted
// page of text against tens of thousands of aliases). Aliases come and go one by one as the
// candidates that hold them change; what no alias uses any more is given back at once, so the
// trie never holds more than the aliases registered now.
class ContainedAliasIndex {
public:
    // An alias in the index. Equal keyed texts share one.
    using AliasID = std::uint32_t;

    // Adds an alias (counted once more if its text is in already) and gives its id, or none for an
    // alias that never counts: one character or less.
    std::optional<AliasID> add(const SearchKey& alias);
    // Adds every alias that counts and gives their ids.
    std::vector<AliasID> add(const QList<SearchKey>& aliases);
    // Takes out one count of each alias, as given by `add`.
    void remove(const std::vector<AliasID>& ids);
    void clear();
    bool isEmpty() const { return m_aliasCount == 0; }

    // Finds the aliases `query` holds, starting and ending between characters; `score` and
    // `found` then read them, until the next call. A query that begins as the last one did (a key
    // typed or erased at the end of a long text) is walked only from shortly before the change:
    // what was found wholly inside the part they share is found again without a walk.
    void match(const SearchKey& query);
    // The aliases the last match found, each once, in no particular order.
    const std::vector<AliasID>& found() const { return m_foundIDs; }
    // The contained-alias score of a candidate whose aliases are `ids`, under the query last
    // matched: as SearchScorer::containedAliasScore gives it for their keys.
    std::optional<double> score(const std::vector<AliasID>& ids) const;

    // The nodes in use, the root among them (for tests: what the trie holds after changes).
    std::size_t nodeCount() const { return m_parent.size() - m_freeNodes.size(); }

private:
    static constexpr std::uint32_t kRoot = 0;
    static constexpr std::uint32_t kNoNode = 0; // the root is nobody's child

    struct Edge {
        std::uint64_t key = 0; // (parent << 16 | unit) + 1; 0 for a free slot
        std::uint32_t child = kNoNode;
    };
    static std::uint64_t edgeKey(std::uint32_t parent, char16_t unit)
    {
        return ((std::uint64_t(parent) << 16) | unit) + 1;
    }
    std::size_t slotOf(std::uint64_t key) const;
    std::uint32_t child(std::uint32_t parent, char16_t unit) const;
    std::uint32_t addChild(std::uint32_t parent, char16_t unit);
    void eraseEdge(std::uint32_t parent, char16_t unit);
    void growEdges();

    // Per node: its parent and the unit leading to it, the aliases through it (its own counted),
    // the aliases ending at it, the score length of its alias (its characters, at most 20; 0 when
    // no alias ends there), and the match that last found it.
    std::vector<std::uint32_t> m_parent;
    std::vector<char16_t> m_unit;
    std::vector<std::uint32_t> m_through;
    std::vector<std::uint32_t> m_ending;
    std::vector<std::uint8_t> m_length;
    std::vector<std::uint32_t> m_found;
    std::vector<std::uint32_t> m_freeNodes;
    // The edges from each node to its children, in one open-addressed table (linear probing).
    std::vector<Edge> m_edges;
    std::size_t m_edgeCount = 0;
    std::size_t m_aliasCount = 0;
    std::uint32_t m_match = 1; // the mark of the last match's nodes in m_found (a new node has 0)
    std::vector<std::uint8_t> m_boundaryScratch;
    // The last match: its query's text, the aliases it found and where in the text each first
    // ended, and the aliases as they were then (any add or remove makes the next match walk all).
    // The longest alias added, in units, bounds how far before a change an alias may start.
    QString m_matchedText;
    std::vector<AliasID> m_foundIDs;
    std::vector<std::uint32_t> m_firstEnd;
    std::uint64_t m_changes = 0;
    std::optional<std::uint64_t> m_matchedChanges;
    qsizetype m_longestAlias = 0;
    void mark(std::uint32_t node, qsizetype end);
};
