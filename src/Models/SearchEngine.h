#pragma once

#include "Models/AppLanguage.h"

#include "Models/RawEnum.h"

#include <QUrl>

// The web search engine and the AI service the launcher hands typed text to.
enum class SearchEngine { google, duckDuckGo, bing, yahooJapan };
enum class AISearchEngine { chatGPT, claude, perplexity, copilot, googleAIMode };

inline constexpr RawTable<SearchEngine, 4> kSearchEngineRaw{{
    {SearchEngine::google, "google"},
    {SearchEngine::duckDuckGo, "duckDuckGo"},
    {SearchEngine::bing, "bing"},
    {SearchEngine::yahooJapan, "yahooJapan"},
}};

inline constexpr RawTable<AISearchEngine, 5> kAISearchEngineRaw{{
    {AISearchEngine::chatGPT, "chatGPT"},
    {AISearchEngine::claude, "claude"},
    {AISearchEngine::perplexity, "perplexity"},
    {AISearchEngine::copilot, "copilot"},
    {AISearchEngine::googleAIMode, "googleAIMode"},
}};

inline QString toRaw(SearchEngine engine)
{
    return rawValueIn(kSearchEngineRaw, engine);
}
inline QString toRaw(AISearchEngine engine)
{
    return rawValueIn(kAISearchEngineRaw, engine);
}
template <> inline std::optional<SearchEngine> fromRaw<SearchEngine>(const QString& raw)
{
    return caseForRaw(kSearchEngineRaw, raw);
}
template <> inline std::optional<AISearchEngine> fromRaw<AISearchEngine>(const QString& raw)
{
    return caseForRaw(kAISearchEngineRaw, raw);
}

namespace SearchEngines {
std::array<SearchEngine, 4> allCases();
QString displayName(SearchEngine engine);
// "<name>で検索しますか？"; in the English interface "Search with <name>?".
QString confirmationTitle(SearchEngine engine, AppLanguage language = AppLanguage::japanese);
// The engine's public search page with the query, exactly as given, as the one query value.
std::optional<QUrl> searchURL(SearchEngine engine, const QString& query);
} // namespace SearchEngines

namespace AISearchEngines {
std::array<AISearchEngine, 5> allCases();
// Brand names, the same in both languages, but for Google's AI mode.
QString displayName(AISearchEngine engine, AppLanguage language = AppLanguage::japanese);
QString confirmationTitle(AISearchEngine engine, AppLanguage language = AppLanguage::japanese);
std::optional<QUrl> searchURL(AISearchEngine engine, const QString& query);
} // namespace AISearchEngines
