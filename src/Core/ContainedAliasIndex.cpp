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
    } else {
        node = std::uint32_t(m_parent.size());
        m_parent.push_back(parent);
        m_unit.push_back(unit);
        m_through.push_back(0);
        m_ending.push_back(0);
        m_length.push_back(0);
        m_found.push_back(0);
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

void ContainedAliasIndex::match(const SearchKey& query)
{
    if (++m_match == 0) {
        std::fill(m_found.begin(), m_found.end(), 0);
        m_match = 1;
    }
    const QString& text = query.text();
    const qsizetype n = text.size();
    if (m_aliasCount == 0 || n == 0) {
        return;
    }
    // Where the query's characters start and end (every offset, for a text of one unit per character).
    const std::uint8_t* boundary = nullptr;
    if (!query.boundaries().isEmpty()) {
        m_boundaryScratch.assign(std::size_t(n) + 1, 0);
        for (const qsizetype offset : query.boundaries()) {
            m_boundaryScratch[std::size_t(offset)] = 1;
        }
        boundary = m_boundaryScratch.data();
    }
    const char16_t* units = QStringView(text).utf16();
    for (qsizetype start = 0; start < n; ++start) {
        if (boundary && !boundary[start]) {
            continue;
        }
        std::uint32_t node = kRoot;
        for (qsizetype at = start; at < n; ++at) {
            node = child(node, units[at]);
            if (node == kNoNode) {
                break;
            }
            if (m_length[node] != 0 && (!boundary || boundary[at + 1])) {
                m_found[node] = m_match;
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
