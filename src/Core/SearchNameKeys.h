#pragma once

#include <QStringList>

class SearchNameKeyCache;

// The reading keys of one name, computed once per name: romaji keys of a kana name and consonant
// skeletons of its Latin words.
struct SearchNameKeys {
    QStringList romajiReadings;
    QStringList latinSkeletons;

    static SearchNameKeys forName(const QString& name);
    // The one cache of the process for names nobody keeps keys for; made on first use.
    static SearchNameKeyCache& cache();

    bool operator==(const SearchNameKeys&) const = default;
};
