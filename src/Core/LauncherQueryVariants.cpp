/*
 * Gives a kana query a second spelling in folded Latin letters. The cheap length and character
 * checks come first, so that only a query of kana and ASCII with at least one kana reaches the
 * transliteration.
 */
#include "Core/LauncherQueryVariants.h"

#include "Core/KanaSearchFolding.h"
#include "Core/LatinTransliteration.h"
#include "Core/SearchQueryReading.h"
#include "Core/TextFold.h"

namespace LauncherQueryVariants {

std::optional<QString> romanizedKanaQuery(const QString& query)
{
    // A transcription at least as long as the kana matches no name (see the reading's limit).
    if (query.size() > SearchQueryReading::kLongestReadQuery) {
        return std::nullopt;
    }
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bool hasKana = false;
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        const bool kana = KanaSearchFolding::isKanaScalar(u);
        // One kanji or accented letter rejects the whole query, not just that character.
        if (!kana && u >= 0x80) {
            return std::nullopt;
        }
        hasKana = hasKana || kana;
    }
    if (!hasKana) {
        return std::nullopt;
    }
    const auto latin = LatinTransliteration::toLatin(trimmed);
    if (!latin) {
        return std::nullopt;
    }
    const QString folded = TextFold::fold(*latin);
    // A result that folds to the same text as the query would only repeat the search.
    if (folded.isEmpty() || folded == TextFold::fold(trimmed)) {
        return std::nullopt;
    }
    return folded;
}

} // namespace LauncherQueryVariants
