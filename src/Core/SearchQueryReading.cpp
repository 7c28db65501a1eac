/*
 * Reads a query as romaji, as a consonant skeleton or as both, and scores names by prefix against
 * their precomputed keys. The constructor classifies the trimmed text in one pass and fills only
 * the readings that apply; score() then takes the best match over both and gives no value when
 * nothing matches.
 */
#include "Core/SearchQueryReading.h"

#include "Core/Graphemes.h"
#include "Core/KanaSearchFolding.h"
#include "Core/PlainText.h"

#include <algorithm>

namespace {

bool isRomajiQueryUnit(char16_t u)
{
    // Besides ASCII, the long vowel mark and several dash forms are accepted, so they do not
    // disqualify a romaji query.
    return u < 0x80 || u == u'ー' || u == u'－' || u == u'‐' || u == u'−';
}

bool isKanaQueryUnit(char16_t u)
{
    return u == 0x0020 || u == 0x3000 || KanaSearchFolding::isKanaScalar(u);
}

bool isAsciiLetter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Drops keys of fewer than two characters, which would match too many names as prefixes.
std::optional<QString> atLeastTwo(const QString& text)
{
    if (Graphemes::count(text) < 2) {
        return std::nullopt;
    }
    return text;
}

} // namespace

SearchQueryReading::SearchQueryReading(const QString& query)
{
    // An overlong query leaves both readings absent.
    if (query.size() > kLongestReadQuery) {
        return;
    }
    const QString trimmed = query.trimmed();
    bool hasLetter = false;
    bool allRomaji = true;
    qsizetype kanaCount = 0;
    bool allKana = true;
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        hasLetter = hasLetter || isAsciiLetter(u);
        allRomaji = allRomaji && isRomajiQueryUnit(u);
        kanaCount += KanaSearchFolding::isKanaScalar(u) ? 1 : 0;
        allKana = allKana && isKanaQueryUnit(u);
    }
    std::optional<QString> key;
    if (hasLetter && allRomaji) {
        // The key is kept even when it is too short to be the romaji reading, since the skeleton
        // step below also uses it.
        key = KanaSearchFolding::romajiKey(trimmed);
        romaji = atLeastTwo(*key);
        romajiLength = romaji ? Graphemes::count(*romaji) : 0;
    }
    if (kanaCount >= 2 && allKana) {
        if (const auto latin = KanaSearchFolding::latin(trimmed)) {
            skeleton = atLeastTwo(KanaSearchFolding::consonantSkeleton(*latin));
        }
    }
    // Reached with a key only for Latin queries; a skeleton from kana is never replaced.
    if (!skeleton && key && KanaSearchFolding::isRomajiLike(*key)) {
        skeleton = atLeastTwo(KanaSearchFolding::consonantSkeleton(*key));
    }
}

std::optional<double> SearchQueryReading::score(const SearchNameKeys& keys) const
{
    // Asked once per name and keystroke: plain loops over views, the query's parts measured once.
    std::optional<double> best;
    const auto offer = [&best](double score) { best = best ? std::max(*best, score) : score; };
    if (romaji) {
        const QStringView key(*romaji);
        for (const QString& reading : keys.romajiReadings) {
            if (!PlainText::startsWith(reading, key)) {
                continue;
            }
            // A full match gives 900; a longer reading loses 0.2 per extra character, so a key of
            // 4 against a reading of 6 gives 699.6.
            const double score = reading.size() == key.size()
                                     ? 900
                                     : 700 - 0.2 * double(Graphemes::count(reading) - romajiLength);
            offer(score);
        }
    }
    if (skeleton) {
        // Skeletons hold only the letters a to z, so their sizes are their lengths in characters.
        const QStringView key(*skeleton);
        const qsizetype length = key.size();
        for (const QString& nameSkeleton : keys.latinSkeletons) {
            const qsizetype nameLength = nameSkeleton.size();
            // Names more than twice as long are skipped: a skeleton of 3 letters accepts up to 6,
            // which scores 440 - 3 = 437.
            if (nameLength > 2 * length || !PlainText::startsWith(nameSkeleton, key)) {
                continue;
            }
            offer(nameLength == length ? 560.0 : 440.0 - double(nameLength - length));
        }
    }
    return best;
}
