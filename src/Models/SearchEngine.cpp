/*
 * Names the web search engines and AI services, words the question asked before searching, and
 * builds the address that carries the typed text. Both families follow the same path: a switch
 * picks the base address and parameter names, and composeURL encodes and joins them. The case
 * lists come from the raw tables in the header, so their order is the table order. Adding an
 * engine means extending its table, its name switch and its address switch together.
 */
#include "Models/SearchEngine.h"

#include "Models/InterfaceText.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace {

using QueryItem = std::pair<QString, QString>;

// Builds base + "?" + items, each value percent-encoded as a query component so that "&", "=",
// "#", "+" and spaces stay inside their own value.
std::optional<QUrl> composeURL(const char* base, const std::vector<QueryItem>& items)
{
    QByteArray encoded(base);
    char separator = '?';
    for (const auto& [name, value] : items) {
        encoded += separator;
        encoded += QUrl::toPercentEncoding(name);
        encoded += '=';
        // A percent sign in the value is encoded too, so “100%” becomes 100%25 and is not mistaken
        // for an escape sequence. An empty value still leaves its name and equals sign in place.
        encoded += QUrl::toPercentEncoding(value);
        separator = '&';
    }
    // The bytes are already percent-encoded, so they are parsed as such; strict mode refuses a
    // malformed address instead of correcting it.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

// Shared by both engine families so that their confirmation questions keep the same wording.
QString askToSearchWith(const QString& name, AppLanguage language)
{
    return language.text(UiText::confirmSearchWith, {name});
}

} // namespace

namespace SearchEngines {

std::array<SearchEngine, 4> allCases()
{
    return allCasesIn(kSearchEngineRaw);
}

QString displayName(SearchEngine engine)
{
    switch (engine) {
    case SearchEngine::google:
        return QStringLiteral("Google");
    case SearchEngine::duckDuckGo:
        return QStringLiteral("DuckDuckGo");
    case SearchEngine::bing:
        return QStringLiteral("Bing");
    case SearchEngine::yahooJapan:
        return QStringLiteral("Yahoo! JAPAN");
    }
    return {};
}

QString confirmationTitle(SearchEngine engine, AppLanguage language)
{
    return askToSearchWith(displayName(engine), language);
}

std::optional<QUrl> searchURL(SearchEngine engine, const QString& query)
{
    switch (engine) {
    case SearchEngine::google:
        return composeURL("https://www.google.com/search", {{QStringLiteral("q"), query}});
    case SearchEngine::duckDuckGo:
        return composeURL("https://duckduckgo.com/", {{QStringLiteral("q"), query}});
    case SearchEngine::bing:
        return composeURL("https://www.bing.com/search", {{QStringLiteral("q"), query}});
    case SearchEngine::yahooJapan:
        // This engine takes the query under p, where the other three use q.
        return composeURL("https://search.yahoo.co.jp/search", {{QStringLiteral("p"), query}});
    }
    return std::nullopt;
}

} // namespace SearchEngines

namespace AISearchEngines {

std::array<AISearchEngine, 5> allCases()
{
    return allCasesIn(kAISearchEngineRaw);
}

QString displayName(AISearchEngine engine, AppLanguage language)
{
    switch (engine) {
    case AISearchEngine::chatGPT:
        return QStringLiteral("ChatGPT");
    case AISearchEngine::claude:
        return QStringLiteral("Claude");
    case AISearchEngine::perplexity:
        return QStringLiteral("Perplexity");
    case AISearchEngine::copilot:
        return QStringLiteral("Microsoft Copilot");
    case AISearchEngine::googleAIMode:
        // Every language other than English gets the Japanese name.
        return language == AppLanguage::english ? QStringLiteral("Google AI Mode")
                                                : QStringLiteral("GoogleのAIモード");
    }
    return {};
}

QString confirmationTitle(AISearchEngine engine, AppLanguage language)
{
    return askToSearchWith(displayName(engine, language), language);
}

std::optional<QUrl> searchURL(AISearchEngine engine, const QString& query)
{
    // All five services take the typed text under the same parameter name.
    const QString q = QStringLiteral("q");
    switch (engine) {
    case AISearchEngine::chatGPT:
        return composeURL("https://chatgpt.com/", {{q, query}});
    case AISearchEngine::claude:
        return composeURL("https://claude.ai/new", {{q, query}});
    case AISearchEngine::perplexity:
        return composeURL("https://www.perplexity.ai/search", {{q, query}});
    case AISearchEngine::copilot:
        return composeURL("https://copilot.microsoft.com/", {{q, query}});
    case AISearchEngine::googleAIMode:
        return composeURL("https://www.google.com/search",
                          {{QStringLiteral("udm"), QStringLiteral("50")}, {q, query}});
    }
    return std::nullopt;
}

} // namespace AISearchEngines
