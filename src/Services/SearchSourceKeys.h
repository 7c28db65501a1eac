#pragma once

#include "Core/LauncherTagPolicy.h"
#include "Core/SearchKey.h"

#include <QList>
#include <QStringList>

#include <optional>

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

} // namespace SearchSourceKeys
