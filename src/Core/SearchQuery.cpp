#include "Core/SearchQuery.h"

#include "Core/LauncherQueryVariants.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/TextFold.h"
#include "Core/UsageScoring.h"

SearchQuery SearchQuery::make(const QString& text, bool readingMatching, const QDateTime& now,
                              quint64 generation)
{
    SearchQuery query;
    query.text = text;
    query.folded = TextFold::fold(text);
    // The key, the tag key and the usage key are folds of the text: it is folded once.
    query.key = SearchKey::ofFolded(query.folded);
    query.variantKeys.append(query.key);
    if (readingMatching) {
        if (const auto romanized = LauncherQueryVariants::romanizedKanaQuery(text)) {
            query.variantKeys.append(SearchKey(*romanized));
        }
        SearchQueryReading reading(text);
        if (!reading.isEmpty()) {
            query.reading = std::move(reading);
        }
    }
    const QString tagText = LauncherTagPolicy::clean(text);
    query.tag = LauncherTagPolicy::TagQuery(tagText == text ? query.folded : TextFold::fold(tagText));
    // Usage ages are differences of instants: one conversion per keystroke, not per candidate.
    query.now = now.toUTC();
    query.usageKey = query.folded; // the fold UsageScoring::queryKey makes
    query.generation = generation;
    return query;
}
