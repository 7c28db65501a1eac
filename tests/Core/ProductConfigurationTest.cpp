#include "Core/ProductConfiguration.h"

#include <gtest/gtest.h>

namespace {

TEST(ProductConfigurationTest, AcceptsOnlyTrimmedHttpsAddressesWithAHost)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QString> accepted;
    };
    const Case cases[] = {
        {QStringLiteral("  https://quorlin.example/help \n"), QStringLiteral("https://quorlin.example/help")},
        {QStringLiteral("HTTPS://quorlin.example/"), QStringLiteral("https://quorlin.example/")},
        {QStringLiteral("http://quorlin.example/"), std::nullopt},
        {QStringLiteral("https:///path-only"), std::nullopt},
        {QStringLiteral("quorlin.example"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = ProductConfiguration::configuredHTTPSURL(c.text);
        ASSERT_EQ(url.has_value(), c.accepted.has_value()) << c.text.value_or("<none>").toStdString();
        if (url) {
            EXPECT_EQ(url->toString(), *c.accepted);
        }
    }
}

TEST(ProductConfigurationTest, LinksComeInKindOrderAndSkipBadValues)
{
    QVariantMap info;
    info.insert("QuorlinLicenseInformationURL", "https://quorlin.example/licenses");
    info.insert("QuorlinWebsiteURL", "https://quorlin.example/");
    info.insert("QuorlinTermsURL", "http://quorlin.example/terms");
    info.insert("QuorlinSupportURL", 42);
    info.insert("QuorlinPrivacyPolicyURL", "https://quorlin.example/privacy");
    info.insert("QuorlinLatestReleaseURL", "https://quorlin.example/latest.json");

    const auto links = ProductConfiguration::informationLinks(info);
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].kind, ProductInformationLink::Kind::website);
    EXPECT_EQ(links[1].kind, ProductInformationLink::Kind::privacy);
    EXPECT_EQ(links[2].kind, ProductInformationLink::Kind::licenses);
    EXPECT_EQ(links[2].id(), "licenses");
    EXPECT_EQ(ProductConfiguration::configuredURL(ProductConfiguration::latestReleaseInfoKey, info),
              QUrl("https://quorlin.example/latest.json"));
    EXPECT_TRUE(ProductConfiguration::informationLinks(QVariantMap()).isEmpty());
}

} // namespace
