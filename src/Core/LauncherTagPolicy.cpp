#include "Core/LauncherTagPolicy.h"

#include "Core/Graphemes.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/TextFold.h"

#include <QSet>

#include <algorithm>

namespace LauncherTagPolicy {

QString clean(const QString& text)
{
    QString tag = text.trimmed();
    while (tag.startsWith(u'#') || tag.startsWith(u'＃')) {
        tag = tag.mid(1).trimmed();
    }
    return tag;
}

QString tagKey(const QString& text)
{
    return TextFold::fold(clean(text));
}

QStringList normalized(const QStringList& tags)
{
    QStringList out;
    QSet<QString> seen;
    // Catalogs gather the same few tags from thousands of items: each text is cleaned and folded once.
    QSet<QString> seenAsWritten;
    for (const QString& tag : tags) {
        if (seenAsWritten.contains(tag)) {
            continue;
        }
        seenAsWritten.insert(tag);
        const QString cleaned = clean(tag);
        if (cleaned.isEmpty()) {
            continue;
        }
        const QString key = TextFold::fold(cleaned);
        if (!seen.contains(key)) {
            seen.insert(key);
            out.append(cleaned);
        }
    }
    return out;
}

TagQuery::TagQuery(const QString& key) : m_key(key), m_matchesTagStarts(Graphemes::count(key) >= 2) {}

std::optional<double> score(const QString& query, const QStringList& tags)
{
    QStringList keys;
    keys.reserve(tags.size());
    for (const QString& tag : tags) {
        keys.append(tagKey(tag));
    }
    return scoreForKeys(TagQuery(tagKey(query)), keys);
}

std::optional<double> scoreForKeys(const TagQuery& query, const QStringList& tagKeys)
{
    const QString& queryKey = query.key();
    if (queryKey.isEmpty() || tagKeys.isEmpty()) {
        return std::nullopt;
    }
    if (tagKeys.contains(queryKey)) {
        return 2000.0;
    }
    if (query.matchesTagStarts()) {
        for (const QString& key : tagKeys) {
            if (!key.isEmpty() && key.startsWith(queryKey) &&
                Graphemes::boundaries(key).contains(queryKey.size())) {
                return 1100.0;
            }
        }
    }
    return std::nullopt;
}

QStringList catalog(const QList<QStringList>& tagLists)
{
    Catalog catalog;
    for (const QStringList& list : tagLists) {
        catalog.add(list);
    }
    return catalog.sorted();
}

void Catalog::add(const QStringList& tags)
{
    // Tens of thousands of items share a few tags: each spelling is cleaned and folded once. A
    // spelling met again has the key it had the first time, so keeping its first place changes
    // nothing that `normalized` keeps.
    for (const QString& tag : tags) {
        if (!m_seen.contains(tag)) {
            m_seen.insert(tag);
            m_spellings.append(tag);
        }
    }
}

QStringList Catalog::sorted() const
{
    QStringList tags = normalized(m_spellings);
    std::stable_sort(tags.begin(), tags.end(), LocalizedStandardOrder::lessThan);
    return tags;
}

} // namespace LauncherTagPolicy

namespace LauncherTagPolicy {

void Tally::add(const QStringList& tags)
{
    for (const QString& tag : tags) {
        ++m_counts[tag];
    }
}

void Tally::remove(const QStringList& tags)
{
    for (const QString& tag : tags) {
        const auto found = m_counts.find(tag);
        if (found != m_counts.end() && --*found <= 0) {
            m_counts.erase(found);
        }
    }
}

QStringList catalog(const QList<QStringList>& before, const Tally& tally, const TallyWalk& walk,
                    const QList<QStringList>& after)
{
    // Where a spelling is first used: its part (0 before, 1 the tallied items, 2 after) and the
    // place of that use within the part; unknown (-1) for the items' spellings until walked.
    struct Place {
        int part = 0;
        qsizetype at = -1;
        bool operator<(const Place& other) const
        {
            return part != other.part ? part < other.part : at < other.at;
        }
    };
    QHash<QString, Place> places;
    QStringList spellings;
    const auto meet = [&](const QList<QStringList>& lists, int part) {
        qsizetype at = 0;
        for (const QStringList& list : lists) {
            for (const QString& tag : list) {
                if (!places.contains(tag)) {
                    places.insert(tag, {part, at});
                    spellings.append(tag);
                }
                ++at;
            }
        }
    };
    meet(before, 0);
    for (auto count = tally.counts().cbegin(); count != tally.counts().cend(); ++count) {
        if (!places.contains(count.key())) {
            places.insert(count.key(), {1, -1});
            spellings.append(count.key());
        }
    }
    meet(after, 2);
    // Finds the first use among the items of each spelling in `wanted` whose use is unknown.
    const auto walkFor = [&](const QStringList& wanted) {
        QSet<QString> left;
        for (const QString& spelling : wanted) {
            if (places.value(spelling).at < 0) {
                left.insert(spelling);
            }
        }
        if (left.isEmpty()) {
            return;
        }
        qsizetype at = 0;
        if (walk) {
            walk([&](const QStringList& tags) {
                for (const QString& tag : tags) {
                    if (left.remove(tag)) {
                        places[tag].at = at;
                    }
                    ++at;
                }
                return !left.isEmpty();
            });
        }
        // Counted but never met: the walk and the count disagree; last of the items, in any order.
        for (const QString& spelling : std::as_const(left)) {
            places[spelling].at = at++;
        }
    };
    // The spellings of one tag (one key); its shown spelling is the first used.
    struct Group {
        QString shown;
        QStringList spellings;
        bool spelledAlike = true;
    };
    QList<Group> groups;
    QHash<QString, qsizetype> groupOfKey;
    for (const QString& spelling : std::as_const(spellings)) {
        const QString cleaned = clean(spelling);
        if (cleaned.isEmpty()) {
            continue;
        }
        const QString key = TextFold::fold(cleaned);
        const auto found = groupOfKey.constFind(key);
        if (found == groupOfKey.constEnd()) {
            groupOfKey.insert(key, groups.size());
            groups.append({cleaned, {spelling}, true});
            continue;
        }
        Group& group = groups[*found];
        group.spellings.append(spelling);
        group.spelledAlike = group.spelledAlike && cleaned == group.shown;
    }
    const auto firstUse = [&places](const Group& group) {
        Place first{3, 0};
        for (const QString& spelling : group.spellings) {
            first = std::min(first, places.value(spelling));
        }
        return first;
    };
    // The part of a tag's first use: its place within that part is unknown only among the items.
    const auto firstPart = [&places](const Group& group) {
        int part = 3;
        for (const QString& spelling : group.spellings) {
            part = std::min(part, places.value(spelling).part);
        }
        return part;
    };
    // A tag spelled two ways among the items, and not before them: the first of these decides.
    QStringList undecided;
    for (const Group& group : std::as_const(groups)) {
        if (!group.spelledAlike && firstPart(group) == 1) {
            QSet<QString> cleanedAmongItems;
            for (const QString& spelling : group.spellings) {
                if (places.value(spelling).part == 1) {
                    cleanedAmongItems.insert(clean(spelling));
                }
            }
            if (cleanedAmongItems.size() > 1) {
                undecided += group.spellings;
            }
        }
    }
    walkFor(undecided);
    for (Group& group : groups) {
        if (!group.spelledAlike) {
            const auto first = std::min_element(
                group.spellings.cbegin(), group.spellings.cend(),
                [&places](const QString& a, const QString& b) { return places.value(a) < places.value(b); });
            group.shown = clean(*first);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return LocalizedStandardOrder::lessThan(a.shown, b.shown);
    });
    // Tags that sort alike keep the order of their first uses.
    for (qsizetype from = 0; from < groups.size();) {
        qsizetype to = from + 1;
        while (to < groups.size() &&
               !LocalizedStandardOrder::lessThan(groups.at(from).shown, groups.at(to).shown)) {
            ++to;
        }
        if (to - from > 1) {
            // Only two or more first used among the items need their places there.
            QStringList alike;
            int amongItems = 0;
            for (qsizetype i = from; i < to; ++i) {
                if (firstPart(groups.at(i)) == 1) {
                    alike += groups.at(i).spellings;
                    ++amongItems;
                }
            }
            if (amongItems > 1) {
                walkFor(alike);
            }
            std::stable_sort(
                groups.begin() + from, groups.begin() + to,
                [&firstUse](const Group& a, const Group& b) { return firstUse(a) < firstUse(b); });
        }
        from = to;
    }
    QStringList tags;
    tags.reserve(groups.size());
    for (const Group& group : std::as_const(groups)) {
        tags.append(group.shown);
    }
    return tags;
}

} // namespace LauncherTagPolicy
