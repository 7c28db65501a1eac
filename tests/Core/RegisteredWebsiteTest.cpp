/*
 * Checks the registered websites: the address a site opens, the built-in list, the JSON form and
 * the clean-up of aliases. normalizedURL decides whether a site can be used, and the built-in
 * sites have to pass it as well. The JSON form must bring back an equal site.
 */
#include "Models/RegisteredWebsite.h"
#include "Core/AliasPolicy.h"
#include "Core/JsonRead.h"
#include "Core/WebsiteJson.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(RegisteredWebsiteTest, NormalizedAddressNeedsHttpSchemeAndHost)
{
    struct Case {
        QString address;
        std::optional<QString> normalized;
    } cases[] = {
        {"  https://example.com/a?b#c \n", "https://example.com/a?b#c"},
        {"HTTPS://Example.com/", "https://example.com/"},
        {"http://localhost:8080", "http://localhost:8080"},
        {"example.com", std::nullopt},
        {"ftp://example.com/file", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
        {"https://", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        RegisteredWebsite website;
        website.urlString = c.address;
        const auto url = website.normalizedURL();
        ASSERT_EQ(url.has_value(), c.normalized.has_value()) << c.address.toStdString();
        if (url) {
            EXPECT_EQ(url->toString(), *c.normalized);
        }
    }
    RegisteredWebsite capitals;
    capitals.urlString = "HTTPS://example.com/";
    EXPECT_EQ(capitals.normalizedURL()->scheme(), "https") << "the parser itself lower-cases the scheme";
}

TEST(RegisteredWebsiteTest, DefaultSitesAreFourteenUsableSitesWithStableIds)
{
    const auto& sites = DefaultWebsites::values();
    ASSERT_EQ(sites.size(), 14);
    EXPECT_EQ(sites.first().name, "Google ドキュメント");
    EXPECT_EQ(sites.first().aliases, (QStringList{"Google Docs", "Docs", "ドキュメント"}));
    EXPECT_EQ(sites.last().name, "Microsoft 365");
    // A repeated id would make the set smaller than the list, so 14 entries prove the ids
    // distinct.
    QSet<QUuid> ids;
    for (const RegisteredWebsite& site : sites) {
        ASSERT_TRUE(site.normalizedURL()) << site.name.toStdString();
        EXPECT_EQ(site.normalizedURL()->scheme(), "https");
        EXPECT_TRUE(site.tags.isEmpty() && !site.iconFilename && !site.globalShortcut);
        ids.insert(site.id);
    }
    EXPECT_EQ(ids.size(), 14);
    // A second call must give the same id, so ids are not made anew for each call.
    EXPECT_EQ(DefaultWebsites::values().first().id, sites.first().id);
    // Two built-in sites share a host, so the host alone cannot tell sites apart.
    EXPECT_EQ(sites[0].normalizedURL()->host(), sites[2].normalizedURL()->host());
}

TEST(RegisteredWebsiteTest, JsonFormWritesOptionalKeysOnlyWhenSet)
{
    RegisteredWebsite website = DefaultWebsites::values().first();
    QJsonObject object = WebsiteJson::encode(website);
    EXPECT_FALSE(object.contains("iconFilename"));
    EXPECT_FALSE(object.contains("globalShortcut"));
    EXPECT_TRUE(object["tags"].isArray());
    EXPECT_EQ(WebsiteJson::decodeWebsite(object), website);

    // tags may be missing and then read as empty, and a null icon means none, but aliases are
    // required.
    object.remove("tags");
    object["iconFilename"] = QJsonValue::Null;
    EXPECT_TRUE(WebsiteJson::decodeWebsite(object).tags.isEmpty());
    EXPECT_FALSE(WebsiteJson::decodeWebsite(object).iconFilename);
    object.remove("aliases");
    EXPECT_THROW(WebsiteJson::decodeWebsite(object), JsonReadError);
}

TEST(RegisteredWebsiteTest, AliasesDropRepeatsIgnoringCaseAndAccentsButNotWidth)
{
    // Names are trimmed and blank ones dropped, and of equal ones the first spelling stays.
    // Full-width letters remain a different alias from plain ones.
    EXPECT_EQ(AliasPolicy::normalized({" Safari ", "safari", "Śafari", "", "  "}), (QStringList{"Safari"}));
    EXPECT_EQ(AliasPolicy::normalized({"abc", "ＡＢＣ"}), (QStringList{"abc", "ＡＢＣ"}));
}

} // namespace
