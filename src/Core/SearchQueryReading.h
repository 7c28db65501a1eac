#pragma once

#include "Core/SearchNameKeys.h"

#include <QString>

#include <optional>

// How a query sounds: its romaji key when typed in Latin letters, and its consonant skeleton
// (from kana, or from romaji-like Latin text). Each is at least two characters when present.
struct SearchQueryReading {
    std::optional<QString> romaji;
    std::optional<QString> skeleton;
    qsizetype romajiLength = 0; // in characters; counted once, not per name scored

    // A reading matches only as the start of a name's reading, and a transcription of kana only
    // inside a name: a query of more characters than this (a paste, not a word said) has neither,
    // since only a name longer still could match them. Making them transcribes the whole text,
    // close to a second at 100,000 characters, on every keystroke.
    static constexpr qsizetype kLongestReadQuery = 1000;

    SearchQueryReading() = default;
    // Empty for a query longer than `kLongestReadQuery` characters (UTF-16 units).
    explicit SearchQueryReading(const QString& query);

    bool isEmpty() const { return !romaji && !skeleton; }

    // Romaji against a kana name's readings: 900 exact, 700 less a little per extra character
    // for a prefix. Skeleton against a Latin name's skeletons: 560 exact, 440 less the extra
    // characters for a prefix covering at least half of the skeleton. The best one counts.
    std::optional<double> score(const SearchNameKeys& keys) const;
};
