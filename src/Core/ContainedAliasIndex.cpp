#include "Core/ContainedAliasIndex.h"

#include <algorithm>

namespace {

// An alias longer than this scores as one of this length.
constexpr qsizetype kContainedAliasScoredLength = 20;

} // namespace

std::optional<ContainedAliasIndex::AliasID> ContainedAliasIndex::add(const SearchKey& alias)
{
    if (alias.length() <= 1) {
        return std::nullopt;
    }
    if (m_parent.empty()) {
        clear();
    }
    std::uint32_t node = kRoot;
    for (const QChar c : alias.text()) {
        std::uint32_t next = child(node, c.unicode());
        if (next == kNoNode) {
            next = addChild(node, c.unicode());
        }
        node = next;
        ++m_through[node];
    }
    ++m_ending[node];
    m_length[node] = std::uint8_t(std::min(alias.length(), kContainedAliasScoredLength));
    ++m_aliasCount;
    ++m_changes;
    m_longestAlias = std::max(m_longestAlias, alias.text().size());
    return node;
}

std::vector<ContainedAliasIndex::AliasID> ContainedAliasIndex::add(const QList<SearchKey>& aliases)
{
    std::vector<AliasID> ids;
    for (const SearchKey& alias : aliases) {
        if (const auto id = add(alias)) {
            ids.push_back(*id);
        }
    }
    return ids;
}

void ContainedAliasIndex::remove(const std::vector<AliasID>& ids)
{
    for (const AliasID id : ids) {
        if (--m_ending[id] == 0) {
            m_length[id] = 0;
        }
        // Every node on the way up loses the alias; a node no alias goes through any more goes.
        for (std::uint32_t node = id; node != kRoot;) {
            const std::uint32_t parent = m_parent[node];
            if (--m_through[node] == 0) {
                eraseEdge(parent, m_unit[node]);
                m_freeNodes.push_back(node);
            }
            node = parent;
        }
        --m_aliasCount;
        ++m_changes;
    }
}

void ContainedAliasIndex::clear()
{
    m_parent.assign(1, kRoot);
    m_unit.assign(1, 0);
    m_through.assign(1, 0);
    m_ending.assign(1, 0);
    m_length.assign(1, 0);
    m_found.assign(1, 0);
    m_freeNodes.clear();
    m_edges.clear();
    m_edgeCount = 0;
    m_aliasCount = 0;
    // Above every node's mark: no node counts as found before the first match.
    m_match = 1;
    m_firstEnd.assign(1, 0);
    m_foundIDs.clear();
    m_matchedText.clear();
    m_matchedChanges.reset();
    m_longestAlias = 0;
    ++m_changes;
}

std::size_t ContainedAliasIndex::slotOf(std::uint64_t key) const
{
    // Fibonacci hashing: the top bits of the product, as many as the table's size needs.
    const std::size_t mask = m_edges.size() - 1;
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

std::uint32_t ContainedAliasIndex::child(std::uint32_t parent, char16_t unit) const
{
    if (m_edges.empty()) {
        return kNoNode;
    }
    const std::uint64_t key = edgeKey(parent, unit);
    const std::size_t mask = m_edges.size() - 1;
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
        const Edge& edge = m_edges[slot];
        if (edge.key == key) {
            return edge.child;
        }
        if (edge.key == 0) {
            return kNoNode;
        }
    }
}

std::uint32_t ContainedAliasIndex::addChild(std::uint32_t parent, char16_t unit)
{
    if ((m_edgeCount + 1) * 2 > m_edges.size()) {
        growEdges();
    }
    std::uint32_t node = 0;
    if (!m_freeNodes.empty()) {
        node = m_freeNodes.back();
        m_freeNodes.pop_back();
        m_parent[node] = parent;
        m_unit[node] = unit;
        m_through[node] = 0;
        m_ending[node] = 0;
        m_length[node] = 0;
        m_found[node] = 0;
        m_firstEnd[node] = 0;
    } else {
        node = std::uint32_t(m_parent.size());
        m_parent.push_back(parent);
        m_unit.push_back(unit);
        m_through.push_back(0);
        m_ending.push_back(0);
        m_length.push_back(0);
        m_found.push_back(0);
        m_firstEnd.push_back(0);
    }
    const std::uint64_t key = edgeKey(parent, unit);
    const std::size_t mask = m_edges.size() - 1;
    std::size_t slot = slotOf(key);
    while (m_edges[slot].key != 0) {
        slot = (slot + 1) & mask;
    }
    m_edges[slot] = {key, node};
    ++m_edgeCount;
    return node;
}

void ContainedAliasIndex::eraseEdge(std::uint32_t parent, char16_t unit)
{
    const std::uint64_t key = edgeKey(parent, unit);
    const std::size_t mask = m_edges.size() - 1;
    std::size_t hole = slotOf(key);
    while (m_edges[hole].key != key) {
        hole = (hole + 1) & mask;
    }
    // Later edges of the same run that may sit in the hole move back into it, so that a search
    // still meets no free slot before its edge.
    for (std::size_t slot = (hole + 1) & mask; m_edges[slot].key != 0; slot = (slot + 1) & mask) {
        const std::size_t home = slotOf(m_edges[slot].key);
        const bool homeAfterHole =
            hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
        if (!homeAfterHole) {
            m_edges[hole] = m_edges[slot];
            hole = slot;
        }
    }
    m_edges[hole] = {};
    --m_edgeCount;
}

void ContainedAliasIndex::growEdges()
{
    const std::size_t size = std::max<std::size_t>(64, m_edges.size() * 2);
    std::vector<Edge> old = std::exchange(m_edges, std::vector<Edge>(size));
    const std::size_t mask = m_edges.size() - 1;
    for (const Edge& edge : old) {
        if (edge.key == 0) {
            continue;
        }
        std::size_t slot = slotOf(edge.key);
        while (m_edges[slot].key != 0) {
            slot = (slot + 1) & mask;
        }
        m_edges[slot] = edge;
    }
}

void ContainedAliasIndex::mark(std::uint32_t node, qsizetype end)
{
    if (m_found[node] != m_match) {
        m_found[node] = m_match;
        m_firstEnd[node] = std::uint32_t(end);
        m_foundIDs.push_back(node);
    } else if (std::uint32_t(end) < m_firstEnd[node]) {
        m_firstEnd[node] = std::uint32_t(end);
    }
}

void ContainedAliasIndex::match(const SearchKey& query)
{
    const std::vector<AliasID> before = std::exchange(m_foundIDs, {});
    const QString& text = query.text();
    const qsizetype n = text.size();
    const bool sameAliases = m_matchedChanges == m_changes;
    const QString matchedText = std::exchange(m_matchedText, text);
    m_matchedChanges = m_changes;
    if (++m_match == 0) {
        std::fill(m_found.begin(), m_found.end(), 0);
        m_match = 1;
    }
    if (m_aliasCount == 0 || n == 0) {
        return;
    }
    // The units this query shares with the last one from the start. Whether an offset is a
    // character boundary depends on the text before it and the code point at it (one unit, or two
    // of a pair): an alias found ending more than a unit before `shared` is in this query too.
    qsizetype shared = 0;
    if (sameAliases) {
        const qsizetype most = std::min(n, matchedText.size());
        const char16_t* a = QStringView(text).utf16();
        const char16_t* b = QStringView(matchedText).utf16();
        while (shared < most && a[shared] == b[shared]) {
            ++shared;
        }
    }
    for (const AliasID id : before) {
        if (qsizetype(m_firstEnd[id]) + 1 < shared) {
            m_found[id] = m_match;
            m_foundIDs.push_back(id);
        }
    }
    // Where an alias ending at `shared - 1` or later may start.
    const qsizetype from = std::max<qsizetype>(0, shared - 1 - m_longestAlias);
    // Where the query's characters start and end from `from` on (boundary[i] tells of offset
    // from + i; none: every offset, for a text of one unit per character).
    const std::uint8_t* boundary = nullptr;
    if (!query.boundaries().isEmpty()) {
        m_boundaryScratch.assign(std::size_t(n - from) + 1, 0);
        const QList<qsizetype>& offsets = query.boundaries();
        for (auto at = std::lower_bound(offsets.cbegin(), offsets.cend(), from); at != offsets.cend(); ++at) {
            m_boundaryScratch[std::size_t(*at - from)] = 1;
        }
        boundary = m_boundaryScratch.data();
    }
    const char16_t* units = QStringView(text).utf16();
    for (qsizetype start = from; start < n; ++start) {
        if (boundary && !boundary[start - from]) {
            continue;
        }
        std::uint32_t node = kRoot;
        for (qsizetype at = start; at < n; ++at) {
            node = child(node, units[at]);
            if (node == kNoNode) {
                break;
            }
            if (m_length[node] != 0 && (!boundary || boundary[at + 1 - from])) {
                mark(node, at + 1);
            }
        }
    }
}

std::optional<double> ContainedAliasIndex::score(const std::vector<AliasID>& ids) const
{
    std::uint8_t longest = 0;
    for (const AliasID id : ids) {
        if (m_found[id] == m_match) {
            longest = std::max(longest, m_length[id]);
        }
    }
    if (longest == 0) {
        return std::nullopt;
    }
    return 880.0 + 4.0 * double(longest);
}
