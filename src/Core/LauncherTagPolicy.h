#pragma once

#include <QString>
#include <QStringList>

// What a tag is: its cleaned spelling, its key and the normalised list a store keeps.
namespace LauncherTagPolicy {
// Trimmed, then every leading "#" or "＃" removed (trimming again after each).
QString clean(const QString& tag);
// The cleaned tag folded (case, marks, width), lower-cased and trimmed.
QString tagKey(const QString& tag);
// Cleaned, non-empty tags without repeats of a key, in first-seen order and spelling.
QStringList normalized(const QStringList& tags);
} // namespace LauncherTagPolicy
