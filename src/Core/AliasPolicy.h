#pragma once

#include <QString>
#include <QStringList>

// User words that must not repeat (aliases, icon-rule texts) are compared ignoring case and
// diacritics, but not character width.
namespace AliasPolicy {
// The comparison key of a word, after trimming.
QString key(const QString& word);
// Each alias trimmed, empty ones dropped, a later alias dropped when its key equals an earlier
// one's; the first spelling and the input order are kept.
QStringList normalized(const QStringList& aliases);
} // namespace AliasPolicy
