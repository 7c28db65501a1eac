#pragma once

#include <QStringList>

// The reading keys of one name, computed once per name: romaji keys of a kana name and consonant
// skeletons of its Latin words.
struct SearchNameKeys {
    QStringList romajiReadings;
    QStringList latinSkeletons;

    static SearchNameKeys forName(const QString& name);

    bool operator==(const SearchNameKeys&) const = default;
};
