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
