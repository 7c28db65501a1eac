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
    query.key = SearchKey(text);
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
    query.tagKey = LauncherTagPolicy::tagKey(text);
    // Usage ages are differences of instants: one conversion per keystroke, not per candidate.
    query.now = now.toUTC();
    query.usageKey = UsageScoring::queryKey(text);
    query.generation = generation;
    return query;
}
