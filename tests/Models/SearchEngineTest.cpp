/*
 * Checks the web addresses built for ordinary and AI search engines, mainly that the user's query
 * arrives as one intact value, and checks their titles and raw texts.
 */
#include "Models/SearchEngine.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

TEST(SearchEngineTest, AddressesCarryTheWholeQueryInOneValue)
{
    // Each special character could break an address. An unescaped & would start a second item
    // after "a", and an unescaped # would move "d+e 東京" into the fragment. The item count and the
    // fragment check below catch these.
    const QString query = QStringLiteral("a&b=c #d+e 東京");
    for (const auto engine : SearchEngines::allCases()) {
        const auto url = SearchEngines::searchURL(engine, query);
        ASSERT_TRUE(url.has_value()) << toRaw(engine).toStdString();
        EXPECT_EQ(url->scheme(), "https");
        const QUrlQuery items(*url);
        // One engine expects the query under a different parameter name.
        const QString name = engine == SearchEngine::yahooJapan ? "p" : "q";
        ASSERT_EQ(items.queryItems().size(), 1);
        EXPECT_EQ(items.queryItemValue(name, QUrl::FullyDecoded), query);
        EXPECT_FALSE(url->hasFragment());
    }
    const auto ai = AISearchEngines::searchURL(AISearchEngine::googleAIMode, query);
    ASSERT_TRUE(ai.has_value());
    // This engine needs a fixed item besides the query, so the count is 2 and the order is checked
    // too.
    const auto items = QUrlQuery(*ai).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (QPair<QString, QString>("udm", "50")));
    EXPECT_EQ(items[1], (QPair<QString, QString>("q", query)));
    EXPECT_EQ(AISearchEngines::searchURL(AISearchEngine::claude, "")->toString(), "https://claude.ai/new?q=");
}

TEST(SearchEngineTest, TitlesAndRawValues)
{
    EXPECT_EQ(SearchEngines::confirmationTitle(SearchEngine::google), "Googleで検索しますか？");
    EXPECT_EQ(AISearchEngines::confirmationTitle(AISearchEngine::copilot),
              "Microsoft Copilotで検索しますか？");
    for (const auto engine : AISearchEngines::allCases()) {
        EXPECT_EQ(fromRaw<AISearchEngine>(toRaw(engine)), engine);
    }
    EXPECT_EQ(fromRaw<SearchEngine>("Google"), std::nullopt);
}

} // namespace
