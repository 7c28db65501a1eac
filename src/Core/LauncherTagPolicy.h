#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a tag is, in one place: how a typed tag is cleaned, when two tags are the same, how tag
// lists are normalised before storing, how a query scores against tags, and the tag catalog.
namespace LauncherTagPolicy {
// Trimmed, leading "#"/"＃" marks removed: "＃#SNS " → "SNS". The spelling stored and shown.
QString clean(const QString& text);
// The cleaned tag folded (case, width, diacritics); equal keys are the same tag. Hiragana and
// katakana stay apart here.
QString tagKey(const QString& text);
// Cleaned, non-empty, one per key, first spelling and first position kept.
QStringList normalized(const QStringList& tags);
// A query as the tag rules read it: its key, and whether it is long enough (two characters or
// more) to match the start of a tag. Both are worked out once per query, so that scoring the tags
// of thousands of items against a long pasted text costs what the tags cost, not the text.
class TagQuery {
public:
    TagQuery() = default;
    // From the query's key (`tagKey` of its text).
    explicit TagQuery(const QString& key);

    const QString& key() const { return m_key; }
    bool isEmpty() const { return m_key.isEmpty(); }
    bool matchesTagStarts() const { return m_matchesTagStarts; }

private:
    QString m_key;
    bool m_matchesTagStarts = false;
};
// 2000 when a tag is the query, 1100 when a tag begins with a query of two characters or more.
std::optional<double> score(const QString& query, const QStringList& tags);
// The same with the query prepared and the tags' keys (`tagKey` of each) already made, for callers
// that score many tag lists against one query.
std::optional<double> scoreForKeys(const TagQuery& query, const QStringList& tagKeys);
// Every distinct tag of the lists (earlier lists' spellings win), in name order.
QStringList catalog(const QList<QStringList>& tagLists);
// The same, gathered list by list from wherever the lists are kept.
class Catalog {
public:
    void add(const QStringList& tags);
    QStringList sorted() const;

private:
    QStringList m_spellings;
    QSet<QString> m_seen;
};
// The tags of many items, counted by spelling and kept item by item as items come, change and go,
// so that their catalog costs what their few distinct tags cost, not a pass over every item.
class Tally {
public:
    void add(const QStringList& tags);
    // `tags` as they were added for an item.
    void remove(const QStringList& tags);
    void clear() { m_counts.clear(); }
    // Each spelling held, with the count of its uses.
    const QHash<QString, qsizetype>& counts() const { return m_counts; }

private:
    QHash<QString, qsizetype> m_counts;
};
// Walks the tallied items' tag lists in their order until `visit` gives false.
using TallyWalk = std::function<void(const std::function<bool(const QStringList&)>& visit)>;
// The same as a Catalog given `before`, then the tallied items, then `after`. Where the order of
// their first uses decides (two spellings of one tag, or two tags that sort alike), `walk` finds
// it, stopping once it has met the spellings it looks for; otherwise the items are not walked.
QStringList catalog(const QList<QStringList>& before, const Tally& tally, const TallyWalk& walk,
                    const QList<QStringList>& after);
} // namespace LauncherTagPolicy
