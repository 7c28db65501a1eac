#include "Core/Builder/ResourcePickerFiltering.h"

#include <gtest/gtest.h>

namespace {

using ResourcePickerFiltering::nameOrder;
using ResourcePickerFiltering::WebsiteSearch;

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

TEST(ResourcePickerFilteringTest, ASearchFindsWhatACaseIgnoringLookAtEachSitesTextFinds)
{
    // Searched once folded, the sites' texts must give what each site's own text gives: case
    // folding beyond ASCII, characters outside the first plane, a search across the name and the
    // address, and never a match that runs from one site into the next.
    const QList<RegisteredWebsite> all{
        site("Straße", "https://strasse.example", {"ΣΊΣΥΦΟΣ"}),
        site("İstanbul", "https://ist.example"),
        site("𐐀 Deseret", "https://d.example", {"ǅ"}),
        site("docs", "https://docs.example", {"manual", "help"}),
        site("end", "https://end.example/x"),
        site("f start", "https://start.example"),
        site("zoom", "https://zoom.example"),
    };
    const QStringList searches{"STRASSE",  "straße",     "STRAẞE",      "σίσυφοσ", "ΣΊΣΥΦΟΣ",
                               "i̇stanbul", "istanbul",   "İST",         "𐐨",       "ǆ",
                               "Ǆ",        "docs https", "manual help", "x\nf",    "/x f",
                               "x f",      "e",          "Z",           "é",       "ZOOM"};
    const WebsiteSearch index(all, nameOrder(all));
    for (const QString& search : searches) {
        QStringList expected;
        for (qsizetype place = 0; place < index.size(); ++place) {
            const RegisteredWebsite& website = index.at(place);
            const QString text = (QStringList{website.name, website.urlString} + website.aliases).join(' ');
            if (text.contains(search.trimmed(), Qt::CaseInsensitive)) {
                expected << website.name;
            }
        }
        QStringList found;
        for (const qsizetype place : index.matching(search)) {
            found << index.at(place).name;
        }
        EXPECT_EQ(found, expected) << search.toStdString();
    }
    // "end" and "f start" lie side by side: the end of one and the start of the other are no match.
    EXPECT_EQ(index.matching("x\nf").size(), 0);
    EXPECT_EQ(index.matching("  ").size(), all.size());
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
