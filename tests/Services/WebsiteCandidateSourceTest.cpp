#include "Services/WebsiteCandidateSource.h"

#include "Core/CandidateIdentifier.h"
#include "Core/QuorlinJson.h"
#include "Core/SearchQuery.h"
#include "Core/SearchScorer.h"
#include "Core/WebsiteJson.h"
#include "Models/AppSettings.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"
#include "Support/TestImages.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QScopeGuard>

#include <functional>
#include <random>

namespace {

RegisteredWebsite keyedSite(const QString& name, const QStringList& tags = {})
{
    RegisteredWebsite website;
    website.id = QUuid::createUuid();
    website.name = name;
    website.urlString = QStringLiteral("https://%1.example.com/").arg(name.toLower());
    website.tags = tags;
    return website;
}

class WebsiteCandidateSourceTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}) {
            m_sites.append(keyedSite(QString::fromLatin1(name), {QStringLiteral("qzx")}));
        }
        // Written to the file, since the editor would refuse it: a site whose address cannot be
        // opened gives no row.
        RegisteredWebsite unopenable = keyedSite(QStringLiteral("Nowhere"), {QStringLiteral("qzx")});
        unopenable.urlString = QStringLiteral("no address");
        m_home.writeFile(".local/share/Quorlin Public/websites.json",
                         QuorlinJson::encode(WebsiteJson::encodeWebsites(m_sites + QList{unopenable})));
        m_store = std::make_unique<WebsiteStore>(m_home.dataFolder() + "/websites.json");
        m_usage = std::make_unique<UsageStore>(m_home.dataFolder());
        m_source = std::make_unique<WebsiteCandidateSource>(m_settings, *m_usage, m_store.get());
    }

    // The names the source finds for `text`, in the store's order, each checked against the row
    // it names: a row's identifier, title and address belong to one site.
    QStringList found(const QString& text)
    {
        std::vector<ScoredCandidateSource::Hit> hits;
        m_source->hits(SearchQuery::make(text, false, QDateTime::currentDateTimeUtc()), hits);
        QStringList names;
        for (const ScoredCandidateSource::Hit& hit : hits) {
            const SearchCandidate row = m_source->candidate(hit);
            const auto site = std::find_if(m_store->websites().cbegin(), m_store->websites().cend(),
                                           [&row](const RegisteredWebsite& website) {
                                               return CandidateIdentifier::website(website.id) == row.id;
                                           });
            EXPECT_NE(site, m_store->websites().cend()) << row.id.toStdString();
            if (site != m_store->websites().cend()) {
                EXPECT_EQ(row.title, site->name);
                EXPECT_EQ(row.subtitle, site->urlString);
                EXPECT_EQ(m_source->title(hit.row), site->name);
                EXPECT_EQ(m_source->identifier(hit.row), row.id);
            }
            names.append(row.title);
        }
        return names;
    }

    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    std::unique_ptr<WebsiteStore> m_store;
    std::unique_ptr<UsageStore> m_usage;
    std::unique_ptr<WebsiteCandidateSource> m_source;
    QList<RegisteredWebsite> m_sites;
};

// After a change of the list only the sites that changed are keyed again; the rows of the others
// are taken over in their new places, so every row still names its own site.
TEST_F(WebsiteCandidateSourceTest, AChangeKeysOnlyTheSitesThatChanged)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        quint64 keyed;
        QStringList taggedAfter;
    };
    RegisteredWebsite renamed = m_sites[2];
    renamed.name = QStringLiteral("Carol");
    RegisteredWebsite retagged = m_sites[3];
    retagged.tags = {QStringLiteral("qzy")};
    const RegisteredWebsite added = keyedSite(QStringLiteral("Foxtrot"), {QStringLiteral("qzx")});
    const QList<Case> cases = {
        {"one site renamed",
         [&] { m_store->upsertInBackground(renamed); },
         1,
         {"Alpha", "Bravo", "Carol", "Delta", "Echo"}},
        {"one site's tags changed",
         [&] { m_store->upsertInBackground(retagged); },
         1,
         {"Alpha", "Bravo", "Carol", "Echo"}},
        {"a site added",
         [&] { m_store->upsertInBackground(added); },
         1,
         {"Alpha", "Bravo", "Carol", "Echo", "Foxtrot"}},
        {"a site deleted before others",
         [&] { m_store->removeInBackground(m_sites[1].id); },
         0,
         {"Alpha", "Carol", "Echo", "Foxtrot"}},
        // Taken out and put back: the site moves to the end and keeps its keys.
        {"a site moved",
         [&] {
             m_store->removeInBackground(m_sites[0].id);
             m_store->upsertInBackground(m_sites[0]);
         },
         0,
         {"Carol", "Echo", "Foxtrot", "Alpha"}},
        {"a site saved unchanged",
         [&] { m_store->upsertInBackground(m_sites[4]); },
         0,
         {"Carol", "Echo", "Foxtrot", "Alpha"}},
    };
    EXPECT_EQ(found(QStringLiteral("qzx")), QStringList({"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));
    EXPECT_EQ(m_source->keyedSites(), 6u);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        const quint64 before = m_source->keyedSites();
        test.apply();
        EXPECT_EQ(found(QStringLiteral("qzx")), test.taggedAfter);
        EXPECT_EQ(m_source->keyedSites() - before, test.keyed);
    }
    EXPECT_EQ(found(QStringLiteral("carol")), QStringList{"Carol"});
    EXPECT_EQ(found(QStringLiteral("qzy")), QStringList{"Delta"});
}

// A query longer than every tag skips the tags; the longest tag is followed through each kind of
// change, including the sites whose rows are taken over unchanged.
TEST_F(WebsiteCandidateSourceTest, TheTagsOfTheLongestTagStillMatchAfterEveryChange)
{
    const RegisteredWebsite longTag = keyedSite(QStringLiteral("Golf"), {QStringLiteral("qzxwv")});
    RegisteredWebsite renamed = m_sites[0];
    renamed.name = QStringLiteral("Able");
    EXPECT_EQ(found(QStringLiteral("qzxw")), QStringList());
    m_store->upsertInBackground(longTag);
    EXPECT_EQ(found(QStringLiteral("qzxw")), QStringList{"Golf"});
    EXPECT_EQ(found(QStringLiteral("qzxwv")), QStringList{"Golf"});
    m_store->upsertInBackground(renamed);
    EXPECT_EQ(found(QStringLiteral("qzxwv")), QStringList{"Golf"});
    EXPECT_EQ(found(QStringLiteral("qzx")),
              QStringList({"Able", "Bravo", "Charlie", "Delta", "Echo", "Golf"}));
    m_store->removeInBackground(longTag.id);
    EXPECT_EQ(found(QStringLiteral("qzxw")), QStringList());
}

// A rule lends its icon to sites that did not change themselves: every site takes it.
TEST_F(WebsiteCandidateSourceTest, ANewIconRuleReachesUnchangedSites)
{
    const auto iconURLs = [this] {
        std::vector<ScoredCandidateSource::Hit> hits;
        m_source->hits(SearchQuery::make(QStringLiteral("qzx"), false, QDateTime::currentDateTimeUtc()),
                       hits);
        QList<std::optional<QUrl>> urls;
        for (const ScoredCandidateSource::Hit& hit : hits) {
            urls.append(m_source->candidate(hit).iconURL);
        }
        return urls;
    };
    ASSERT_EQ(iconURLs(), QList<std::optional<QUrl>>(5, std::nullopt));
    const auto icon = m_store->saveIcon(filledPng(2, 2, Qt::red), QStringLiteral("rule"));
    ASSERT_TRUE(std::holds_alternative<QString>(icon));
    ASSERT_FALSE(m_store->upsertIconRule(
        {QUuid::createUuid(), QStringLiteral("example.com"), std::get<QString>(icon)}, false));
    const QList<std::optional<QUrl>> urls = iconURLs();
    ASSERT_EQ(urls.size(), 5);
    for (const std::optional<QUrl>& url : urls) {
        EXPECT_EQ(url, m_store->storedIconURL(std::get<QString>(icon)));
    }
}

// A site used before keeps its usage bonus when a change the source follows keys it again: it
// scores as in a source built afresh.
TEST_F(WebsiteCandidateSourceTest, AChangedSiteScoresWithItsUsageAsInAFreshSource)
{
    m_settings.setLearningEnabled(true);
    const SearchQuery query =
        SearchQuery::make(QStringLiteral("qzx"), false, QDateTime::currentDateTimeUtc());
    m_usage->record(CandidateIdentifier::website(m_sites[1].id), query.usageKey, query.now);
    const auto scoreOf = [&query,
                          id = CandidateIdentifier::website(m_sites[1].id)](ScoredCandidateSource& source) {
        std::vector<ScoredCandidateSource::Hit> hits;
        source.hits(query, hits);
        for (const ScoredCandidateSource::Hit& hit : hits) {
            if (source.identifier(hit.row) == id) {
                return std::optional<double>(hit.score);
            }
        }
        return std::optional<double>();
    };
    ASSERT_TRUE(scoreOf(*m_source));
    RegisteredWebsite edited = m_sites[1];
    edited.aliases = {QStringLiteral("bv")};
    ASSERT_FALSE(m_store->upsertInBackground(edited));
    WebsiteCandidateSource fresh(m_settings, *m_usage, m_store.get());
    EXPECT_EQ(scoreOf(*m_source), scoreOf(fresh));
}

// Through a run of changes (aliases given, changed and taken away, sites renamed, added, deleted
// and put back), every site scores as the rules give it for the site as it is now: its name,
// address and aliases as one text, the longest alias the query holds, its tags.
TEST_F(WebsiteCandidateSourceTest, ScoresAsTheRulesGiveThroughChanges)
{
    const QStringList aliasForms{"w123",
                                 "w12",
                                 "w1",
                                 "alpha123",
                                 "dev45",
                                 "dev4",
                                 "mail",
                                 "gmail",
                                 "12",
                                 "2024",
                                 "\u304B\u308C",
                                 "\u30AB\u30EC\u30F3",
                                 "x",
                                 "ps draw",
                                 "long-alias-past-twenty-characters",
                                 "\uFF37\uFF11\uFF12"};
    std::mt19937 random(6622);
    const auto pick = [&random](qsizetype n) {
        return std::uniform_int_distribution<qsizetype>(0, n - 1)(random);
    };
    const auto someAliases = [&] {
        QStringList aliases;
        for (qsizetype i = pick(4); i > 0; --i) {
            aliases.append(aliasForms[pick(aliasForms.size())]);
        }
        return aliases;
    };
    const QString paste =
        QString::fromUtf8("pasted text w1234 and dev45, \u304B\u308C\u3093\u3060\u30FC ").repeated(8) +
        QStringLiteral("use long-alias-past-twenty-characters");
    // A name that holds the whole paste: the paste is in that site's text (and longer than every
    // other site's).
    const QStringList names{"Alpha", "Dev Portal", "\u30CB\u30E5\u30FC\u30B9",
                            "Mail",  "Wiki 2024",  "Clipping: " + paste};
    const QStringList queries{"w123", "see w12 now", "alpha1234", "gmail",   "2024", "\u304B\u308C",
                              "qzx",  "dev",         "x",         "ps draw", paste};
    const auto scores = [this](const QString& text) {
        std::vector<ScoredCandidateSource::Hit> hits;
        m_source->hits(SearchQuery::make(text, false, QDateTime::currentDateTimeUtc()), hits);
        QMap<QString, double> byID;
        for (const ScoredCandidateSource::Hit& hit : hits) {
            byID.insert(m_source->identifier(hit.row), hit.score);
        }
        return byID;
    };
    const auto expectedScores = [this](const QString& text) {
        const SearchQuery query = SearchQuery::make(text, false, QDateTime::currentDateTimeUtc());
        QMap<QString, double> byID;
        for (const RegisteredWebsite& site : m_store->websites()) {
            if (!site.normalizedURL()) {
                continue;
            }
            const QString searchable = (QStringList{site.name, site.urlString} + site.aliases).join(u' ');
            std::optional<double> score = SearchScorer::textScore(query.key, SearchKey(searchable));
            const auto offer = [&score](const std::optional<double>& other) {
                if (other && (!score || *other > *score)) {
                    score = other;
                }
            };
            QList<SearchKey> aliasKeys;
            for (const QString& alias : site.aliases) {
                aliasKeys.append(SearchKey(alias));
            }
            offer(SearchScorer::containedAliasScore(SearchScorer::AliasQuery(query.key), aliasKeys));
            QStringList tagKeys;
            for (const QString& tag : site.tags) {
                tagKeys.append(LauncherTagPolicy::tagKey(tag));
            }
            offer(LauncherTagPolicy::scoreForKeys(query.tag, tagKeys));
            if (score) {
                byID.insert(CandidateIdentifier::website(site.id), *score);
            }
        }
        return byID;
    };

    QList<RegisteredWebsite> sites = m_sites;
    QList<RegisteredWebsite> removed;
    for (int round = 0; round < 80; ++round) {
        const qsizetype kind = pick(6);
        if (kind == 5) {
            // A bulk import's batch.
            QList<RegisteredWebsite> batch;
            for (qsizetype i = pick(3); i >= 0; --i) {
                RegisteredWebsite site = keyedSite(QStringLiteral("Batch"));
                site.name = names[pick(names.size())];
                site.urlString = QStringLiteral("https://batch-%1-%2.example.com/").arg(round).arg(i);
                site.aliases = someAliases();
                batch.append(std::get<RegisteredWebsite>(WebsiteStore::prepared(site)));
            }
            sites.append(batch);
            m_store->appendImported(batch);
        } else if (kind == 0 || sites.isEmpty()) {
            RegisteredWebsite site = keyedSite(QStringLiteral("Site"));
            site.name = names[pick(names.size())];
            site.urlString = QStringLiteral("https://site-%1.example.com/").arg(round);
            site.aliases = someAliases();
            sites.append(site);
            ASSERT_FALSE(m_store->upsertInBackground(site));
        } else if (kind == 1 || kind == 2) {
            RegisteredWebsite& site = sites[pick(sites.size())];
            site.aliases = someAliases();
            ASSERT_FALSE(m_store->upsertInBackground(site));
        } else if (kind == 3) {
            RegisteredWebsite& site = sites[pick(sites.size())];
            site.name = names[pick(names.size())];
            ASSERT_FALSE(m_store->upsertInBackground(site));
        } else if (!removed.isEmpty() && pick(2) == 0) {
            sites.append(removed.takeLast());
            ASSERT_FALSE(m_store->upsertInBackground(sites.last()));
        } else {
            removed.append(sites.takeAt(pick(sites.size())));
            m_store->removeInBackground(removed.last().id);
        }
        // Asked only every few changes too: changes made while nothing searches are caught up at once.
        if (round % 3 == 0) {
            continue;
        }
        for (const QString& query : queries) {
            ASSERT_EQ(scores(query), expectedScores(query))
                << "round " << round << ": " << query.left(40).toStdString();
        }
        // The rows stand in the list's order.
        QStringList rows;
        for (std::size_t row = 0; row < m_source->rowCount(); ++row) {
            rows.append(m_source->identifier(row) + u' ' + m_source->title(row));
        }
        QStringList listed;
        for (const RegisteredWebsite& site : m_store->websites()) {
            if (site.normalizedURL()) {
                listed.append(CandidateIdentifier::website(site.id) + u' ' + site.name);
            }
        }
        ASSERT_EQ(rows, listed) << "round " << round;
    }
}

// The list read at start is keyed on a worker: a site saved while its rows are keyed is found as
// saved, not as the rows keyed for the list before the change have it.
TEST_F(WebsiteCandidateSourceTest, RowsKeyedForAnEarlierListAreNotTakenForTheListNow)
{
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    WebsiteStore::setBackgroundReadBytes(0);
    WebsiteStore store(m_home.dataFolder() + "/websites.json");
    WebsiteCandidateSource source(m_settings, *m_usage, &store);
    ASSERT_TRUE(source.isPending());
    RegisteredWebsite renamed = m_sites.first();
    renamed.name = QStringLiteral("Renamed");
    // Saved as the list comes in, once the source has set off keying it.
    QObject::connect(&store, &WebsiteStore::websitesLoaded, &source,
                     [&] { EXPECT_FALSE(store.upsert(renamed)); });
    ASSERT_TRUE(eventually([&] { return !source.isPending(); }));
    const auto names = [&source](const QString& text) {
        std::vector<ScoredCandidateSource::Hit> hits;
        source.hits(SearchQuery::make(text, false, QDateTime::currentDateTimeUtc()), hits);
        QStringList titles;
        for (const ScoredCandidateSource::Hit& hit : hits) {
            titles.append(source.candidate(hit).title);
        }
        return titles;
    };
    EXPECT_EQ(names(QStringLiteral("Renamed")), QStringList{QStringLiteral("Renamed")});
    // Its address is as before: found by it, under its new name only.
    const QStringList byAddress = names(QStringLiteral("alpha.example"));
    EXPECT_TRUE(byAddress.contains(QStringLiteral("Renamed")));
    EXPECT_FALSE(byAddress.contains(QStringLiteral("Alpha")));
}

} // namespace
