#pragma once

#include "Models/AppLanguage.h"

#include <QString>
#include <QStringList>

#include <cstddef>

// A feature's own interface texts: an enum of keys and a table of {key, Japanese, English} in key
// order, so each window or page keeps its texts beside its code. `tableText` looks one up in the
// interface language and fills %1…%9 in one pass.
template <typename Key> struct TextEntry {
    Key key;
    const char* japanese;
    const char* english; // nullptr: the same in both languages
};

namespace TextTable {

// Replaces %1…%9 by the arguments in one pass: an argument is never read again as a placeholder,
// and a placeholder the language leaves out drops its argument.
QString fill(const QString& pattern, const QStringList& arguments);
QString pick(const char* japanese, const char* english, AppLanguage language, const QStringList& arguments);

// True when every entry sits at its key's index; tests run it over each table.
template <typename Key, std::size_t N> bool isInKeyOrder(const TextEntry<Key> (&table)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (std::size_t(table[i].key) != i) {
            return false;
        }
    }
    return true;
}

} // namespace TextTable

template <typename Key, std::size_t N>
QString tableText(const TextEntry<Key> (&table)[N], Key key, AppLanguage language,
                  const QStringList& arguments = {})
{
    const std::size_t index = std::size_t(key);
    if (index >= N || table[index].key != key) {
        return {};
    }
    return TextTable::pick(table[index].japanese, table[index].english, language, arguments);
}
