/*
 * Checks that applications are found by the aliases of websites with the same name, and that this
 * stays true as the websites change. Both tests set a real website store and a candidate source
 * over a temporary home, change the store, then search through hits(). The first watches
 * revision() to see when keys are made again. The second compares the scores after random changes
 * with a model worked out from the store's current list. The source gets a pointer to the store,
 * so the store is declared first and outlives it.
 */
#include "Services/ApplicationCandidateSource.h"

#include "Core/SearchQuery.h"
#include "Core/SearchScorer.h"
#include "Core/TextFold.h"
#include "Models/AppSettings.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <random>

namespace {

// Gives the site a fresh id, so two calls make two stored sites even when the names are equal. The
// host is built from the lower-cased name; the random test passes a plain "Site" and sets the name
// afterwards, which keeps kana and spaces out of the address.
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
// or one no application is named after (at tens of thousands of sites, any save on the websites
// page) leaves every application's keys.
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
    // The search comes before the revision is compared: it gives the source its chance to notice
    // the change, without which an equal revision would prove nothing.
    ASSERT_FALSE(finds("zqpost"));
    EXPECT_EQ(source.revision(), prepared) << "a site without aliases made every key again";
    ASSERT_FALSE(store.upsert(aliasedSite("Elsewhere", {"zqother"})));
    ASSERT_FALSE(finds("zqpost"));
    EXPECT_EQ(source.revision(), prepared) << "a site no application is named after made every key again";

    // The name differs from the application's in case, "mailer" against "Mailer", and must still
    // count as the same. The object is kept for its id, which the removal below needs.
    RegisteredWebsite mail = aliasedSite("mailer", {"zqpost"});
    ASSERT_FALSE(store.upsert(mail));
    EXPECT_TRUE(finds("zqpost")) << "the same-name site's alias is not found";
    EXPECT_NE(source.revision(), prepared);

    store.remove(mail.id);
    EXPECT_FALSE(finds("zqpost")) << "a deleted site's alias is still found";
}

// Through a run of changes of every kind (aliases given, changed and taken away, sites renamed to
// an application's name in another case or width and away from it, added and deleted), each
// application scores as it did when the websites' aliases were gathered afresh for every change:
// by its name, or by the longest alias of all the same-name sites the query holds.
TEST(ApplicationWebsiteAliasTest, ScoresAsWithTheAliasesGatheredAfreshThroughChanges)
{
    TemporaryHome home;
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    UsageStore usage(home.dataFolder());
    WebsiteStore store(home.dataFolder() + "/websites.json");
    QList<IndexedApplication> applications;
    const QStringList applicationNames{"Mailer", "Notes", "Caf\u00E9", "\u30AB\u30EC\u30F3\u30C0\u30FC",
                                       "Dev Tools"};
    for (const QString& name : applicationNames) {
        const QString file = QString::number(qHash(name)) + QStringLiteral(".desktop");
        applications.append(
            IndexedApplication(name, file, QUrl::fromLocalFile("/usr/share/applications/" + file)));
    }
    ApplicationCandidateSource source(settings, usage, nullptr, &store, applications);

    // Some match an application's name in another case, in full-width letters, without the accent
    // or in hiragana for katakana, and the last two match none. Which of them count as the same
    // name is settled by TextFold in the model.
    const QStringList siteNames{"Mailer",
                                "MAILER",
                                "\uFF2D\uFF41\uFF49\uFF4C\uFF45\uFF52",
                                "notes",
                                "Cafe",
                                "\u304B\u308C\u3093\u3060\u30FC",
                                "\u30AB\u30EC\u30F3\u30C0\u30FC",
                                "dev tools",
                                "Elsewhere",
                                "Other"};
    // The forms overlap: "w123" holds both "w12" and "12", so a query can hold several aliases at
    // once and the longest has to win.
    const QStringList aliasForms{
        "w123", "w12",          "alpha123", "dev45", "mail",
        "zq",   "\u304B\u308C", "12",       "p",     "long-alias-past-twenty-characters"};
    std::mt19937 random(6621);
    // Gives an index from 0 to n - 1. n must be above 0, or the range would end before it starts.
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
    const auto scores = [&](const QString& text) {
        std::vector<ScoredCandidateSource::Hit> hits;
        source.hits(SearchQuery::make(text, false, QDateTime::currentDateTimeUtc()), hits);
        QMap<QString, double> byName;
        for (const ScoredCandidateSource::Hit& hit : hits) {
            byName.insert(source.title(hit.row), hit.score);
        }
        return byName;
    };
    // The model keeps nothing between calls: it reads the store's list, groups the aliases by
    // folded name and scores the applications from scratch. It can't carry a stale alias over from
    // an earlier round, so a difference points at the source.
    const auto expectedScores = [&](const QString& text) {
        QHash<QString, QStringList> aliasesByFoldedName;
        for (const RegisteredWebsite& site : store.websites()) {
            if (!site.aliases.isEmpty()) {
                aliasesByFoldedName[TextFold::fold(site.name)].append(site.aliases);
            }
        }
        const SearchQuery query = SearchQuery::make(text, false, QDateTime::currentDateTimeUtc());
        QMap<QString, double> byName;
        for (const QString& name : applicationNames) {
            std::optional<double> score = SearchScorer::textScore(query.key, SearchKey(name));
            QList<SearchKey> keys;
            for (const QString& alias : aliasesByFoldedName.value(TextFold::fold(name))) {
                keys.append(SearchKey(alias));
            }
            const auto aliasScore =
                SearchScorer::containedAliasScore(SearchScorer::AliasQuery(query.key), keys);
            // The higher score counts, and an alias match stands alone when the name gives none.
            // An application with neither is left out, as it must be missing from the hits.
            if (aliasScore && (!score || *aliasScore > *score)) {
                score = aliasScore;
            }
            if (score) {
                byName.insert(name, *score);
            }
        }
        return byName;
    };
    const QStringList queries{"w123",      "open w12 now",
                              "alpha1234", "mail",
                              "dev45 zq",  "\u304B\u308C\u3093",
                              "p",         "x long-alias-past-twenty-characters y",
                              "notes",     "caf"};

    QList<RegisteredWebsite> sites;
    for (int round = 0; round < 60; ++round) {
        // Kinds 1 to 3 pick from the list, so an empty one falls back to 0, which adds a site.
        // Rounds 25 and 40 override whatever was drawn.
        const qsizetype kind = sites.isEmpty() ? 0 : pick(5);
        if (round == 40) {
            // The whole list replaced: the built-in sites restored.
            ASSERT_FALSE(store.restoreDefaults());
            // The test's own sites are gone from the store, so later rounds must not pick one of
            // them to change or delete.
            sites.clear();
        } else if (round == 25) {
            // A change whose write fails: the list is put back whole.
            store.finishWrites();
            QFile::remove(store.filePath());
            // A folder in the file's place makes the next write fail. Earlier writes were waited
            // for first, so none can land before it is there.
            QDir().mkpath(store.filePath());
            RegisteredWebsite site = aliasedSite(QStringLiteral("Site"), someAliases());
            site.name = siteNames[pick(siteNames.size())];
            ASSERT_TRUE(store.upsert(site));
            QDir(store.filePath()).removeRecursively();
        } else if (kind == 4) {
            // A bulk import's batch.
            QList<RegisteredWebsite> batch;
            for (qsizetype i = pick(3); i >= 0; --i) {
                RegisteredWebsite site = aliasedSite(QStringLiteral("Site"), someAliases());
                site.name = siteNames[pick(siteNames.size())];
                site.urlString = QStringLiteral("https://batch-%1-%2.example.com/").arg(round).arg(i);
                batch.append(std::get<RegisteredWebsite>(WebsiteStore::prepared(site)));
            }
            sites.append(batch);
            store.appendImported(batch);
        } else if (kind == 0) {
            RegisteredWebsite site = aliasedSite(QStringLiteral("Site"), someAliases());
            site.name = siteNames[pick(siteNames.size())];
            site.urlString = QStringLiteral("https://site-%1.example.com/").arg(round);
            sites.append(site);
            ASSERT_FALSE(store.upsert(site));
        } else if (kind == 1) {
            RegisteredWebsite& site = sites[pick(sites.size())];
            site.aliases = someAliases();
            ASSERT_FALSE(store.upsert(site));
        } else if (kind == 2) {
            RegisteredWebsite& site = sites[pick(sites.size())];
            // The id and aliases stay while the name moves, so one application may lose the
            // aliases and another gain them in a single change.
            site.name = siteNames[pick(siteNames.size())];
            ASSERT_FALSE(store.upsertInBackground(site));
        } else {
            const RegisteredWebsite gone = sites.takeAt(pick(sites.size()));
            ASSERT_FALSE(store.remove(gone.id));
        }
        // Asked only every few changes too: changes made while nothing searches are caught up at once.
        if (round % 3 == 0) {
            // The change of round 3, for instance, is judged together with that of round 4. Rounds
            // 25 and 40 both leave a remainder of 1, so the failed write and the restored list are
            // searched straight away.
            continue;
        }
        for (const QString& query : queries) {
            ASSERT_EQ(scores(query), expectedScores(query))
                << "round " << round << ": " << query.toStdString();
        }
    }
}

} // namespace
