#include "Services/ApplicationCandidateSource.h"

#include "Core/SearchQuery.h"
#include "Models/AppSettings.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

RegisteredWebsite aliasedSite(const QString& name, const QStringList& aliases)
{
    RegisteredWebsite website;
    website.id = QUuid::createUuid();
    website.name = name;
    website.urlString = QStringLiteral("https://%1.example.com/").arg(name.toLower());
    website.aliases = aliases;
    return website;
}

// An application is also found by the aliases of a website of the same name. Its keys are made
// again when those aliases change, and only then: saving, adding or deleting a site without aliases
// (at tens of thousands of sites, any save on the websites page) leaves every application's keys.
TEST(ApplicationWebsiteAliasTest, KeysAreMadeAgainOnlyWhenASameNameSitesAliasesChange)
{
    TemporaryHome home;
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    UsageStore usage(home.dataFolder());
    WebsiteStore store(home.dataFolder() + "/websites.json");
    ASSERT_FALSE(store.upsert(aliasedSite("Other", {})));
    ApplicationCandidateSource source(
        settings, usage, nullptr, &store,
        {IndexedApplication("Mailer", "mailer.desktop",
                            QUrl::fromLocalFile("/usr/share/applications/mailer.desktop"))});
    const auto finds = [&source](const QString& text) {
        std::vector<ScoredCandidateSource::Hit> hits;
        source.hits(SearchQuery::make(text, false, QDateTime::currentDateTimeUtc()), hits);
        return !hits.empty();
    };
    ASSERT_TRUE(finds("mailer"));
    ASSERT_FALSE(finds("zqpost"));
    const quint64 prepared = source.revision();

    ASSERT_FALSE(store.upsert(aliasedSite("Plain", {})));
    ASSERT_FALSE(finds("zqpost"));
    EXPECT_EQ(source.revision(), prepared) << "a site without aliases made every key again";

    RegisteredWebsite mail = aliasedSite("mailer", {"zqpost"});
    ASSERT_FALSE(store.upsert(mail));
    EXPECT_TRUE(finds("zqpost")) << "the same-name site's alias is not found";
    EXPECT_NE(source.revision(), prepared);

    store.remove(mail.id);
    EXPECT_FALSE(finds("zqpost")) << "a deleted site's alias is still found";
}

} // namespace
