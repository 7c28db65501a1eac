#include "Core/Builder/ResourcePickerFiltering.h"

#include <gtest/gtest.h>

namespace {

RegisteredWebsite site(const QString& name, const QString& url, const QStringList& aliases = {})
{
    RegisteredWebsite website;
    website.id = QUuid::createUuid();
    website.name = name;
    website.urlString = url;
    website.aliases = aliases;
    return website;
}

QStringList names(const QList<RegisteredWebsite>& websites)
{
    QStringList result;
    for (const RegisteredWebsite& website : websites) {
        result.append(website.name + (website.aliases.isEmpty() ? QString() : "/" + website.aliases.first()));
    }
    return result;
}

QStringList names(const QList<IndexedApplication>& applications)
{
    QStringList result;
    for (const IndexedApplication& application : applications) {
        result.append(application.name);
    }
    return result;
}

TEST(ResourcePickerFilteringTest, WebsitesMatchNameAddressOrAliasAndSortNaturally)
{
    const QList<RegisteredWebsite> all{
        site("Site 10", "https://ten.example"), site("docs", "https://docs.example", {"manual"}),
        site("Site 9", "https://nine.example"), site("Same", "https://a.example", {"1"}),
        site("Same", "https://b.example", {"2"})};
    EXPECT_EQ(names(ResourcePickerFiltering::websites(all, "   ")),
              QStringList({"docs/manual", "Same/1", "Same/2", "Site 9", "Site 10"}));
    EXPECT_EQ(names(ResourcePickerFiltering::websites(all, "MANUAL")), QStringList({"docs/manual"}));
    EXPECT_EQ(names(ResourcePickerFiltering::websites(all, "nine.example")), QStringList({"Site 9"}));
    EXPECT_TRUE(ResourcePickerFiltering::websites(all, "nothing").isEmpty());
}

TEST(ResourcePickerFilteringTest, RegisteredApplicationsComeFirstAlsoWhenSearching)
{
    const auto app = [](const QString& name) {
        return IndexedApplication(name, name + ".desktop", QUrl::fromLocalFile("/apps/" + name + ".desktop"));
    };
    const QList<IndexedApplication> all{app("Alpha Editor"), app("Beta"), app("Gamma Editor"), app("Delta")};
    const QSet<QString> registered{"/apps/Gamma Editor.desktop", "/apps/Delta.desktop"};
    EXPECT_EQ(names(ResourcePickerFiltering::applications(all, " ", registered)),
              QStringList({"Gamma Editor", "Delta", "Alpha Editor", "Beta"}));
    EXPECT_EQ(names(ResourcePickerFiltering::applications(all, "editor", registered)),
              QStringList({"Gamma Editor", "Alpha Editor"}));
}

} // namespace
