#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// 2000 when a tag is the query, 1100 when a tag begins with a query of two characters or more.
std::optional<double> score(const QString& query, const QStringList& tags);
// The same with the keys already made (`tagKey` of the query and of each tag), for callers that
// score many tag lists against one query.
std::optional<double> scoreForKeys(const QString& queryKey, const QStringList& tagKeys);
// Every distinct tag of the lists (earlier lists' spellings win), in name order.
QStringList catalog(const QList<QStringList>& tagLists);
} // namespace LauncherTagPolicy
