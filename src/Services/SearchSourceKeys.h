#pragma once

#include "Core/LauncherTagPolicy.h"
#include "Core/SearchKey.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Small helpers the keyed sources share.
namespace SearchSourceKeys {

inline QList<SearchKey> keysOf(const QStringList& texts)
{
    QList<SearchKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts) {
        keys.append(SearchKey(text));
    }
    return keys;
}

inline QStringList tagKeysOf(const QStringList& tags)
{
    QStringList keys;
    keys.reserve(tags.size());
    for (const QString& tag : tags) {
        const QString key = LauncherTagPolicy::tagKey(tag);
        if (!key.isEmpty()) {
            keys.append(key);
        }
    }
    return keys;
}

inline bool hasTagKey(const QStringList& tags, const QString& key)
{
    return std::any_of(tags.cbegin(), tags.cend(),
                       [&key](const QString& t) { return LauncherTagPolicy::tagKey(t) == key; });
}

// Keeps the higher of two scores, either of which may be absent.
inline void offer(std::optional<double>& best, const std::optional<double>& score)
{
    if (score && (!best || *score > *best)) {
        best = score;
    }
}

// A prepared row, whether kept in the list itself or each in a place of its own.
template <typename Row> Row& preparedRow(Row& row)
{
    return row;
}
template <typename Row> Row& preparedRow(std::unique_ptr<Row>& row)
{
    return *row;
}

// Points every prepared row at the usage record of its candidate identifier, or at none for a
// candidate never used. The records stay the usage store's: link again whenever they change.
template <typename Rows, typename Records> void linkUsage(Rows& rows, const Records& records)
{
    for (auto& held : rows) {
        auto& row = preparedRow(held);
        const auto found = records.constFind(row.candidateID);
        row.usage = found != records.cend() ? &found.value() : nullptr;
    }
}

} // namespace SearchSourceKeys
