#include "Services/WebsiteStore.h"
#include "Core/JsonRead.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/QuorlinJson.h"
#include "Core/WebsiteBulkImportParser.h"
#include "Core/WebsiteBulkImportPolicy.h"
#include "Core/WebsiteJson.h"
#include "Platform/DataWriteGate.h"
#include "Services/WebsiteBulkImport.h"
#include "Support/Eventually.h"
#include "Support/GlobalPoolBlock.h"
#include "Support/TemporaryHome.h"
#include "Support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using StoreErrorKind = WebsiteStoreError::Kind;

QByteArray smallPng()
{
    return filledPng(2, 2, Qt::red);
}

RegisteredWebsite storedSite(const QString& name, const QString& address)
{
    RegisteredWebsite website;
    website.id = QUuid::createUuid();
    website.name = name;
    website.urlString = address;
    return website;
}

std::optional<StoreErrorKind> kindOf(const std::optional<WebsiteStoreFailure>& failure)
{
    if (!failure || !std::holds_alternative<WebsiteStoreError>(*failure)) {
        return std::nullopt;
    }
    return std::get<WebsiteStoreError>(*failure).kind;
}

class WebsiteStoreTest : public TemporaryHomeTest {
protected:
    QString filePath() const { return m_home.dataFolder() + "/websites.json"; }
    QString rulesPath() const { return m_home.dataFolder() + "/website-icon-rules.json"; }
    QString iconsPath() const { return m_home.dataFolder() + "/WebsiteIcons"; }
    std::unique_ptr<WebsiteStore> open() const { return std::make_unique<WebsiteStore>(filePath()); }
    void putIcon(const QString& name) const
    {
        m_home.writeFile(".local/share/Quorlin Public/WebsiteIcons/" + name, smallPng());
    }
    static WebsiteIconRule rule(const QString& text, const QString& icon)
    {
        return {QUuid::createUuid(), text, icon};
    }
};

TEST_F(WebsiteStoreTest, FirstStartWritesTheBuiltInSitesAndReadsThemBack)
{
    const auto first = open();
    EXPECT_EQ(first->websites(), DefaultWebsites::values());
    EXPECT_TRUE(first->iconRules().isEmpty());
    const auto second = open();
    EXPECT_EQ(second->websites(), first->websites());
}

TEST_F(WebsiteStoreTest, AnUnreadableListNeverBecomesTheDefaultsOverTheUsersFile)
{
    const QByteArray users =
        R"({"schemaVersion": 1, "websites": [{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "name": "Mine", "urlString": "https://mine.example", "tags": []}]})"; // no "aliases"
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    // Read at once, and on the reading thread with the change made before the read is in.
    for (const qint64 backgroundFrom : {WebsiteStore::kBackgroundReadBytes, qint64(0)}) {
        WebsiteStore::setBackgroundReadBytes(backgroundFrom);
        for (const QByteArray& content : {QByteArray("{ not json"), users}) {
            QDir(m_home.dataFolder()).removeRecursively();
            m_home.writeFile(".local/share/Quorlin Public/websites.json", content);
            const auto store = open();
            if (backgroundFrom > 0) {
                EXPECT_EQ(store->websites(), DefaultWebsites::values());
                EXPECT_EQ(readWholeFile(filePath()), content) << "loading leaves the file alone";
            }

            ASSERT_FALSE(store->upsert(storedSite("New", "https://new.example")));
            const QStringList aside = QDir(m_home.dataFolder()).entryList({"websites.json.unreadable-*"});
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(readWholeFile(m_home.dataFolder() + "/" + aside.first()), content);
            EXPECT_EQ(store->websites().size(), DefaultWebsites::values().size() + 1);
        }
    }
}

// A long list is read on a thread of its own: every change made before the read is in (a site added
// while the list still loads) waits for it, so the sites on disk are kept, and the list is told
// loaded once. The read is taken in by the event loop only after the change, so a change that did
// not wait would work on the empty list.
TEST_F(WebsiteStoreTest, AChangeMadeWhileTheListIsReadKeepsTheSitesOnDisk)
{
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    WebsiteStore::setBackgroundReadBytes(0);
    const QList<RegisteredWebsite> onDisk{storedSite("One", "https://one.example"),
                                          storedSite("Two", "https://two.example")};
    const RegisteredWebsite added = storedSite("Added", "https://added.example");
    struct Change {
        const char* what;
        std::function<void(WebsiteStore&)> make;
        QList<RegisteredWebsite> expected;
    };
    const Change changes[] = {
        {"added at once", [&](WebsiteStore& store) { EXPECT_FALSE(store.upsert(added)); },
         onDisk + QList{added}},
        {"added in the background",
         [&](WebsiteStore& store) { EXPECT_FALSE(store.upsertInBackground(added)); }, onDisk + QList{added}},
        {"removed", [&](WebsiteStore& store) { EXPECT_FALSE(store.remove(onDisk.first().id)); },
         onDisk.mid(1)},
        {"imported", [&](WebsiteStore& store) { store.appendImported({added}); }, onDisk + QList{added}},
        {"removed in the background",
         [&](WebsiteStore& store) { store.removeInBackground(onDisk.first().id); }, onDisk.mid(1)},
        // The list kept is the one read, not the empty one before it.
        {"restored, the list kept",
         [&](WebsiteStore& store) {
             const QString kept = m_home.dataFolder() + "/websites-kept.json";
             EXPECT_FALSE(store.restoreDefaults(kept));
             EXPECT_EQ(WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(kept))).websites, onDisk);
         },
         DefaultWebsites::values()},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        QDir(m_home.dataFolder()).removeRecursively();
        m_home.writeFile(".local/share/Quorlin Public/websites.json",
                         QuorlinJson::encode(WebsiteJson::encodeWebsites(onDisk)));
        const auto store = open();
        QSignalSpy loaded(store.get(), &WebsiteStore::websitesLoaded);
        EXPECT_FALSE(store->isLoaded());
        change.make(*store);
        store->finishWrites();
        EXPECT_TRUE(store->isLoaded());
        EXPECT_EQ(store->websites(), change.expected);
        EXPECT_EQ(WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(filePath()))).websites,
                  change.expected);
        QCoreApplication::processEvents();
        EXPECT_EQ(loaded.count(), 1);
    }
}

// A long list read at start may be held until the program lets it go; whoever needs the list
// meanwhile (a reader, a change) lets it go at once, and a store closed first does not wait for it.
TEST_F(WebsiteStoreTest, AHeldReadBeginsWhenLetOrWhenTheListIsNeeded)
{
    const auto restore = qScopeGuard([] {
        WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes);
        WebsiteStore::setBackgroundReadHeld(false);
    });
    WebsiteStore::setBackgroundReadBytes(0);
    const QList<RegisteredWebsite> onDisk{storedSite("One", "https://one.example"),
                                          storedSite("Two", "https://two.example")};
    m_home.writeFile(".local/share/Quorlin Public/websites.json",
                     QuorlinJson::encode(WebsiteJson::encodeWebsites(onDisk)));
    const auto openHeld = [this] {
        WebsiteStore::setBackgroundReadHeld(true);
        auto store = open();
        WebsiteStore::setBackgroundReadHeld(false);
        return store;
    };
    {
        const auto store = openHeld();
        QSignalSpy loaded(store.get(), &WebsiteStore::websitesLoaded);
        EXPECT_FALSE(loaded.wait(300)) << "the read did not wait";
        store->letBackgroundReadStart();
        ASSERT_TRUE(loaded.wait(10000));
        EXPECT_EQ(store->websites(), onDisk);
    }
    EXPECT_EQ(openHeld()->websites(), onDisk);
    {
        const auto store = openHeld();
        EXPECT_FALSE(store->remove(onDisk.first().id));
        EXPECT_EQ(store->websites(), onDisk.mid(1));
    }
    openHeld().reset(); // closed before the read was let go
}

TEST_F(WebsiteStoreTest, UpsertValidatesCleansAndKeepsPositions)
{
    const auto store = open();
    EXPECT_EQ(kindOf(store->upsert(storedSite("  ", "example.com"))), StoreErrorKind::emptyName);
    EXPECT_EQ(kindOf(store->upsert(storedSite("X", "example.com"))), StoreErrorKind::invalidURL);

    RegisteredWebsite mine = storedSite(" Mine ", " https://mine.example/path ");
    mine.aliases = {" Café ", "cafe", "CAFÉ", ""};
    mine.tags = {"#SNS", "sns"};
    ASSERT_FALSE(store->upsert(mine));
    const RegisteredWebsite stored = store->websites().last();
    EXPECT_EQ(stored.name, "Mine");
    EXPECT_EQ(stored.urlString, "https://mine.example/path");
    EXPECT_EQ(stored.aliases, (QStringList{"Café"}));
    EXPECT_EQ(stored.tags, (QStringList{"SNS"}));

    RegisteredWebsite first = store->websites().first();
    first.name = "Renamed";
    ASSERT_FALSE(store->upsert(first));
    EXPECT_EQ(store->websites().first().name, "Renamed");
    EXPECT_EQ(WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(filePath()))).websites,
              store->websites());

    QFile::remove(filePath());
    ASSERT_FALSE(store->remove(QUuid::createUuid()));
    EXPECT_TRUE(QFile::exists(filePath())) << "removing an unknown id still writes";
    ASSERT_FALSE(store->remove(first.id));
    ASSERT_FALSE(store->restoreDefaults());
    EXPECT_EQ(store->websites(), DefaultWebsites::values());
}

// A hand-edited file can list one id twice, the copy right after the first: removing it takes out
// both, in the background as at once, keeps the others in their order, and the change names both as
// they were.
TEST_F(WebsiteStoreTest, RemovingAnIdListedTwiceTakesOutBothAndKeepsTheOrder)
{
    for (const bool inBackground : {false, true}) {
        QDir(m_home.dataFolder()).removeRecursively();
        QList<RegisteredWebsite> sites;
        for (const QString name : {"A", "Twin 1", "Twin 2", "B", "C", "D"}) {
            sites.append(storedSite(name, "https://" + name.toLower().remove(' ') + ".example"));
        }
        const QUuid twin = sites[1].id;
        sites[2].id = twin;
        m_home.writeFile(".local/share/Quorlin Public/websites.json",
                         QuorlinJson::encode(WebsiteJson::encodeWebsites(sites)));
        const auto store = open();
        ASSERT_EQ(store->websites(), sites);

        if (inBackground) {
            store->removeInBackground(twin);
        } else {
            ASSERT_FALSE(store->remove(twin));
        }
        const QList<RegisteredWebsite> kept{sites[0], sites[3], sites[4], sites[5]};
        EXPECT_EQ(store->websites(), kept) << "in the background: " << inBackground;
        ASSERT_TRUE(store->lastChange().sites);
        EXPECT_EQ(store->lastChange().sites->removed, (QList<RegisteredWebsite>{sites[1], sites[2]}));
        EXPECT_TRUE(eventually([&] {
            return WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(filePath()))).websites == kept;
        }));
    }
}

TEST_F(WebsiteStoreTest, AFailedWritePutsThePreviousListBackAndReports)
{
    const auto store = open();
    const auto before = store->websites();
    QFile::remove(filePath());
    QDir().mkpath(filePath());
    const auto failure = store->upsert(storedSite("New", "https://new.example"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(std::holds_alternative<FileWriteError>(*failure));
    EXPECT_EQ(store->websites(), before);
    EXPECT_TRUE(store->remove(before.first().id));
    EXPECT_EQ(store->websites(), before);
}

TEST_F(WebsiteStoreTest, IconRulesAreDeduplicatedOnLoad)
{
    m_home.writeFile(".local/share/Quorlin Public/website-icon-rules.json",
                     QStringLiteral(R"({"schemaVersion": 1, "rules": [
        {"id": "%1", "urlContains": "Example", "iconFilename": "a.png"},
        {"id": "%2", "urlContains": "  ", "iconFilename": "b.png"},
        {"id": "%3", "urlContains": " example ", "iconFilename": "c.png"},
        {"id": "%4", "urlContains": "other", "iconFilename": "d.png"}]})")
                         .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                              QUuid::createUuid().toString(QUuid::WithoutBraces))
                         .toUtf8());
    const auto store = open();
    ASSERT_EQ(store->iconRules().size(), 2);
    EXPECT_EQ(store->iconRules()[0].iconFilename, "c.png");
    EXPECT_EQ(store->iconRules()[0].urlContains, " example ");
    EXPECT_EQ(store->iconRules()[1].iconFilename, "d.png");
    EXPECT_EQ(WebsiteJson::decodeRules(JsonRead::parse(readWholeFile(rulesPath()))).rules,
              store->iconRules());
}

TEST_F(WebsiteStoreTest, IconsResolveFromTheSiteThenTheLongestRule)
{
    const auto store = open();
    putIcon("own.png");
    putIcon("long.png");
    putIcon("short.png");
    ASSERT_FALSE(store->upsertIconRule(rule("example.com", "short.png"), false));
    ASSERT_FALSE(store->upsertIconRule(rule("docs.example.com", "long.png"), false));
    RegisteredWebsite website = storedSite("Docs", "https://DOCS.example.com/x");
    website.iconFilename = "own.png";
    EXPECT_EQ(store->resolvedIconURL(website)->fileName(), "own.png");
    website.iconFilename = "deleted.png";
    EXPECT_EQ(store->resolvedIconURL(website)->fileName(), "long.png");
    QFile::remove(iconsPath() + "/long.png");
    EXPECT_EQ(store->resolvedIconURL(website), std::nullopt) << "a missing winner does not give way";

    EXPECT_EQ(store->storedIconURL(std::optional<QString>("short.png"))->fileName(), "short.png");
    m_home.writeFile(".local/share/Quorlin Public/secret.png", smallPng());
    for (const QString& name : QStringList{"", ".", "..", "../secret.png", "a/b.png", ".hidden.png",
                                           QString("a") + QChar(0) + "b"}) {
        EXPECT_FALSE(WebsiteStore::isPlainFileName(name)) << name.toStdString();
        EXPECT_EQ(store->storedIconURL(std::optional<QString>(name)), std::nullopt);
    }
    EXPECT_TRUE(WebsiteStore::isPlainFileName("website-1.png"));
}

TEST_F(WebsiteStoreTest, AddressTemplatesFindTheirWebsite)
{
    auto store = open();
    RegisteredWebsite wiki = storedSite("Wiki", "https://wiki.example.com");
    RegisteredWebsite docs = storedSite("Docs", "https://example.com/docs");
    RegisteredWebsite docsSearch = storedSite("Docs search", "https://example.com/docs/search");
    for (const auto& website : {wiki, docs, docsSearch}) {
        ASSERT_FALSE(store->upsert(website));
    }
    const auto findsThem = [&](const WebsiteStore& sites) {
        EXPECT_EQ(sites.registeredWebsite("https://WIKI.example.com/w/{query}")->id, wiki.id);
        EXPECT_EQ(sites.registeredWebsite("https://example.com/docs/search?q={query}")->id, docsSearch.id);
        EXPECT_EQ(sites.registeredWebsite("https://example.com/docsx/{query}")->id, docs.id)
            << "a plain text prefix";
        EXPECT_EQ(sites.registeredWebsite("https://example.com/other"), std::nullopt);
        EXPECT_EQ(sites.registeredWebsite("not an address"), std::nullopt);
    };
    findsThem(*store);

    // Read again on the reading thread, which indexes the addresses as it reads, then edited.
    store.reset();
    WebsiteStore::setBackgroundReadBytes(0);
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    const auto read = open();
    findsThem(*read);
    RegisteredWebsite moved = wiki;
    moved.urlString = "https://wiki.example.org";
    ASSERT_FALSE(read->upsert(moved));
    EXPECT_EQ(read->registeredWebsite("https://wiki.example.com/w/{query}"), std::nullopt);
    EXPECT_EQ(read->registeredWebsite("https://wiki.example.org/w/{query}")->id, wiki.id);
}

TEST_F(WebsiteStoreTest, IconImagesAreCheckedAndNamedSafely)
{
    const auto store = open();
    const QByteArray png = smallPng();
    const auto first = store->saveIcon(png, "website-a/b c");
    const auto second = store->saveIcon(png, "website-a/b c");
    ASSERT_TRUE(std::holds_alternative<QString>(first));
    const QString name = std::get<QString>(first);
    EXPECT_TRUE(name.startsWith("website-a-b-c-")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".png"));
    EXPECT_NE(name, std::get<QString>(second));
    EXPECT_EQ(readWholeFile(iconsPath() + "/" + name), png);

    QByteArray largest = png;
    largest.append(QByteArray(WebsiteStore::kMaximumIconBytes - png.size(), '\0'));
    EXPECT_TRUE(std::holds_alternative<QString>(store->saveIcon(largest, "x")));
    largest.append('\0');
    const auto tooLarge = store->saveIcon(largest, "x");
    ASSERT_TRUE(std::holds_alternative<WebsiteStoreFailure>(tooLarge));
    EXPECT_EQ(kindOf(std::get<WebsiteStoreFailure>(tooLarge)), StoreErrorKind::invalidImage);
    EXPECT_TRUE(std::holds_alternative<WebsiteStoreFailure>(store->saveIcon("not an image", "x")));
}

TEST_F(WebsiteStoreTest, ConflictingIconRulesAreRefusedOrReplaced)
{
    const auto store = open();
    const WebsiteIconRule existing = rule(" Café.example ", "a.png");
    ASSERT_FALSE(store->upsertIconRule(existing, false));
    ASSERT_FALSE(store->upsertIconRule(rule("other", "b.png"), false));
    EXPECT_EQ(kindOf(store->upsertIconRule(rule("  ", "a.png"), false)), StoreErrorKind::emptyRule);
    EXPECT_EQ(kindOf(store->upsertIconRule(rule("x", "../a.png"), false)), StoreErrorKind::invalidImage);

    const WebsiteIconRule clash = rule("CAFE.EXAMPLE", "c.png");
    const auto refused = store->upsertIconRule(clash, false);
    ASSERT_EQ(kindOf(refused), StoreErrorKind::duplicateRule);
    EXPECT_EQ(description(*refused),
              "「Café.example」はすでに登録されています。既存ルールを上書きするか確認してください。");

    ASSERT_FALSE(store->upsertIconRule(clash, true));
    ASSERT_EQ(store->iconRules().size(), 2);
    EXPECT_EQ(store->iconRules().last().id, store->conflictingIconRule("cafe.example")->id);
    EXPECT_EQ(store->iconRules().last().iconFilename, "c.png");
    EXPECT_EQ(store->iconRules().last().urlContains, "CAFE.EXAMPLE");
    ASSERT_FALSE(store->removeIconRule(store->iconRules().last().id));
    EXPECT_EQ(store->iconRules().size(), 1);
}

QList<RegisteredWebsite> generatedSites(int count)
{
    QList<RegisteredWebsite> sites;
    for (int i = 0; i < count; ++i) {
        sites.append(
            storedSite(QStringLiteral("Site %1").arg(i), QStringLiteral("https://site%1.example").arg(i)));
    }
    return sites;
}

// An import's outcome and write count as it finished (it goes by itself once it has).
struct FinishedBulkImport {
    WebsiteBulkImport::Outcome outcome;
    int writes = 0;
};

// Watches an import made just now, for waitForBulkImport.
std::shared_ptr<std::optional<FinishedBulkImport>> watchBulkImport(WebsiteBulkImport* import)
{
    auto result = std::make_shared<std::optional<FinishedBulkImport>>();
    QObject::connect(import, &WebsiteBulkImport::finished, [import, result] {
        *result = FinishedBulkImport{import->outcome(), import->writes()};
    });
    return result;
}

std::optional<FinishedBulkImport>
waitForBulkImport(const std::shared_ptr<std::optional<FinishedBulkImport>>& watched)
{
    (void)QTest::qWaitFor([&watched] { return watched->has_value(); }, 60000);
    return *watched;
}

std::optional<FinishedBulkImport> bulkImported(WebsiteStore& store, const QList<RegisteredWebsite>& sites)
{
    return waitForBulkImport(watchBulkImport(new WebsiteBulkImport(store, sites)));
}

QList<RegisteredWebsite> websitesOnDisk(const QString& path)
{
    return WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(path))).websites;
}

// Thousands of sites cost a few dozen whole-file writes, each made off the main thread, and the
// page's sites are published batch by batch as each reaches the disk.
TEST_F(WebsiteStoreTest, ABulkImportStoresEverySiteWithFarFewerWritesThanSites)
{
    const auto store = open();
    const auto before = store->websites();
    QList<RegisteredWebsite> sites = generatedSites(3000);
    const QUrl registered(before.first().urlString);
    sites.insert(10, storedSite("Again", "HTTPS://" + registered.host().toUpper() + registered.path()));
    sites.insert(20, storedSite("Twice", "https://SITE3.example")); // earlier in the list
    auto* import = new WebsiteBulkImport(*store, sites);
    QList<int> progress;
    QObject::connect(import, &WebsiteBulkImport::progressed,
                     [&progress](int done, int) { progress.append(done); });
    int published = 0;
    QObject::connect(store.get(), &WebsiteStore::websitesChanged, [&published] { ++published; });
    const auto finished = waitForBulkImport(watchBulkImport(import));
    ASSERT_TRUE(finished);

    EXPECT_FALSE(finished->outcome.failure);
    EXPECT_EQ(finished->outcome.stored, 3000);
    EXPECT_EQ(finished->outcome.skipped, 2);
    EXPECT_EQ(finished->outcome.lastStored, sites.last().id);
    EXPECT_EQ(store->websites().size(), before.size() + 3000);
    EXPECT_EQ(websitesOnDisk(filePath()), store->websites());
    EXPECT_GE(finished->writes, 2);
    EXPECT_LE(finished->writes, 30) << "one write per site is back";
    EXPECT_EQ(published, finished->writes);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), sites.size());
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
}

// A refused site ends the import after the sites before it are stored; a write refused mid-way ends
// it with the earlier batches on disk and published, and the failure reported.
TEST_F(WebsiteStoreTest, ABulkImportThatStopsKeepsTheSitesStoredBefore)
{
    {
        const auto store = open();
        const qsizetype before = store->websites().size();
        QList<RegisteredWebsite> sites = generatedSites(600);
        sites[400].name = "  ";
        const auto finished = bulkImported(*store, sites);
        ASSERT_TRUE(finished);
        ASSERT_TRUE(finished->outcome.failure);
        EXPECT_EQ(kindOf(finished->outcome.failure), StoreErrorKind::emptyName);
        EXPECT_EQ(finished->outcome.stored, 400);
        EXPECT_EQ(store->websites().size(), before + 400);
        EXPECT_EQ(websitesOnDisk(filePath()), store->websites());
    }
    QFile::remove(filePath());
    const auto store = open();
    const qsizetype before = store->websites().size();
    auto* import = new WebsiteBulkImport(*store, generatedSites(3000));
    const auto watched = watchBulkImport(import);
    int batches = 0;
    QObject::connect(import, &WebsiteBulkImport::progressed, [&batches, this](int done, int) {
        if (done > 0 && ++batches == 2) {
            DataWriteGate::shared().hold({filePath()});
            DataWriteGate::shared().refuse(QStringLiteral("the disk is full"));
        }
    });
    const auto finished = waitForBulkImport(watched);
    DataWriteGate::shared().release();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(finished->outcome.failure);
    EXPECT_TRUE(std::holds_alternative<FileWriteError>(*finished->outcome.failure));
    EXPECT_GT(finished->outcome.stored, 0);
    EXPECT_LT(finished->outcome.stored, 3000);
    EXPECT_EQ(store->websites().size(), before + finished->outcome.stored);
    EXPECT_EQ(websitesOnDisk(filePath()), store->websites()) << "the earlier batches stay on disk";
}

// The file reads as the shared JSON writer writes the whole list, however much of it was written
// before: a site with every field and awkward texts, its edit, removals down to none, an import.
TEST_F(WebsiteStoreTest, TheFileIsWhatTheSharedWriterWritesForTheList)
{
    const auto store = open();
    const auto written = [&] {
        return readWholeFile(filePath()) ==
               QuorlinJson::encode(WebsiteJson::encodeWebsites(store->websites()));
    };
    RegisteredWebsite full = storedSite("Line\nbreak \"quoted\" / 日本語 😀", "https://example.com/a?b=c#d");
    full.aliases = {"one", "two"};
    full.tags = {"Work"};
    full.globalShortcut = "command+k";
    full.iconFilename = "icon.png";
    ASSERT_FALSE(store->upsert(full));
    EXPECT_TRUE(written());
    full.name = "Edited";
    ASSERT_FALSE(store->upsert(full));
    EXPECT_TRUE(written());
    ASSERT_FALSE(store->remove(store->websites().first().id));
    EXPECT_TRUE(written());
    // As many removals as there are sites: one that leaves its site in place fails here, not by
    // going round for ever.
    for (qsizetype left = store->websites().size(); left > 0; --left) {
        ASSERT_FALSE(store->remove(store->websites().first().id));
    }
    EXPECT_TRUE(store->websites().isEmpty());
    EXPECT_TRUE(written());
    ASSERT_TRUE(bulkImported(*store, generatedSites(300)));
    EXPECT_TRUE(written());
}

// A quit while the sites are being written (the store goes) finishes the import first, then the one
// waiting for it.
TEST_F(WebsiteStoreTest, ABulkImportUnderWayIsFinishedBeforeTheStoreGoes)
{
    auto store = open();
    const qsizetype before = store->websites().size();
    const auto* first = new WebsiteBulkImport(*store, generatedSites(5000));
    const auto* second = new WebsiteBulkImport(*store, generatedSites(5001));
    // The first has begun writing, the second waits for it.
    ASSERT_TRUE(eventually([first] { return !first->isWaiting(); }));
    EXPECT_TRUE(second->isWaiting());
    store.reset();
    EXPECT_EQ(websitesOnDisk(filePath()).size(), before + 5001);
}

// The same lines registered twice at once (the first sheet closed mid-way): the second import waits
// for the first, passes over every site it stored, and each finished import goes with its list.
TEST_F(WebsiteStoreTest, ASecondImportWaitsForTheFirstAndStoresNoSiteTwice)
{
    const auto store = open();
    const qsizetype before = store->websites().size();
    const auto first = watchBulkImport(new WebsiteBulkImport(*store, generatedSites(3000)));
    auto* secondImport = new WebsiteBulkImport(*store, generatedSites(3001)); // new ids, one site more
    EXPECT_TRUE(secondImport->isWaiting());
    const auto second = waitForBulkImport(watchBulkImport(secondImport));
    ASSERT_TRUE(first->has_value());
    ASSERT_TRUE(second);
    EXPECT_EQ(first->value().outcome.stored, 3000);
    EXPECT_EQ(second->outcome.stored, 1);
    EXPECT_EQ(second->outcome.skipped, 3000);
    EXPECT_EQ(store->websites().size(), before + 3001);
    EXPECT_EQ(websitesOnDisk(filePath()), store->websites());
    EXPECT_TRUE(eventually([&store] { return store->findChildren<WebsiteBulkImport*>().isEmpty(); }))
        << "a finished import keeps its list";
}

// The sheet's plan and the import take the same addresses for one site: every site the plan counts
// as new is stored, whether the import is handed the plan's sites or the lines as pasted.
TEST_F(WebsiteStoreTest, TheImportStoresJustTheSitesThePlanCountsAsNew)
{
    const QList<RegisteredWebsite> parsed =
        WebsiteBulkImportParser::parse("Wiki\thttps://wiki.example/Wiki/Page\n"
                                       "wiki\thttps://wiki.example/wiki/page\n"   // the path's case counts
                                       "Same\tHTTPS://example.COM/Path#top\n"     // registered
                                       "Slash\thttps://wiki.example/Wiki/Page/\n" // the first again
                                       "Query\thttps://example.com/Path?x=1\n");
    for (const bool asPasted : {false, true}) {
        QFile::remove(filePath());
        const auto store = open();
        ASSERT_FALSE(store->upsert(storedSite("Registered", "https://Example.com/Path/")));
        const auto plan = WebsiteBulkImportPolicy::plan(parsed, store->websites());
        const auto finished = bulkImported(*store, asPasted ? parsed : plan.newWebsites);
        ASSERT_TRUE(finished);
        QStringList stored;
        for (const RegisteredWebsite& website :
             websitesOnDisk(filePath()).mid(store->websites().size() - 3)) {
            stored << website.name;
        }
        EXPECT_EQ(stored, QStringList({"Wiki", "wiki", "Query"})) << "as pasted: " << asPasted;
        EXPECT_EQ(finished->outcome.stored, plan.newWebsites.size());
        EXPECT_EQ(finished->outcome.skipped, asPasted ? plan.skippedCount : 0);
    }
}

// An edit made while a batch is being taken on the worker, written at once or in the background,
// with a removal or alone (the list keeps its length, so only its revision tells the list the batch
// was taken over from the edited one): the batch goes onto the edited list, and the file ends with
// the edit and every imported site.
TEST_F(WebsiteStoreTest, AnEditWrittenDuringABatchKeepsTheEditAndEveryImportedSite)
{
    const struct {
        bool inBackground;
        bool removes;
    } cases[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << (test.inBackground ? "in the background" : "at once")
                                        << (test.removes ? ", with a removal" : ", alone"));
        QFile::remove(filePath());
        const auto store = open();
        RegisteredWebsite edited = store->websites().first();
        edited.name = "Edited while importing";
        const QUuid removed = test.removes ? store->websites().at(1).id : QUuid();
        const qsizetype kept = store->websites().size() - (test.removes ? 1 : 0);
        const QList<RegisteredWebsite> sites = generatedSites(1000);
        auto* import = new WebsiteBulkImport(*store, sites);
        const auto watched = watchBulkImport(import);
        bool editedFirst = false;
        // Told as the first batch is being taken: the edit is made before that batch comes back.
        QObject::connect(import, &WebsiteBulkImport::progressed, store.get(), [&](int done, int) {
            if (done > 0) {
                return;
            }
            const quint64 revision = store->revision();
            if (test.inBackground) {
                editedFirst = !store->upsertInBackground(edited);
                if (test.removes) {
                    store->removeInBackground(removed);
                }
                store->finishWrites();
            } else {
                editedFirst = !store->upsert(edited) && !store->remove(removed);
            }
            editedFirst = editedFirst && store->revision() > revision &&
                          websitesOnDisk(filePath()).first().name == edited.name;
        });
        const auto finished = waitForBulkImport(watched);
        ASSERT_TRUE(finished);
        ASSERT_TRUE(editedFirst);
        EXPECT_FALSE(finished->outcome.failure);
        EXPECT_EQ(finished->outcome.stored, 1000);
        EXPECT_EQ(store->websites().first(), edited) << "the edit is undone on view";
        store->finishWrites();
        const QList<RegisteredWebsite> onDisk = websitesOnDisk(filePath());
        EXPECT_EQ(onDisk, store->websites());
        ASSERT_EQ(onDisk.size(), kept + 1000);
        EXPECT_EQ(onDisk.first(), edited);
        EXPECT_TRUE(
            std::none_of(onDisk.cbegin(), onDisk.cend(), [&](const auto& w) { return w.id == removed; }));
        EXPECT_EQ(onDisk.mid(kept), sites);
    }
}

// How the store's background writes ended, as its signals tell.
struct WebsiteWritesHeard {
    explicit WebsiteWritesHeard(WebsiteStore& store)
    {
        QObject::connect(&store, &WebsiteStore::websitesWritten, &context, [this] { ++written; });
        QObject::connect(&store, &WebsiteStore::websitesWriteFailed, &context,
                         [this](const FileWriteError& error) { failures.append(error); });
    }
    int written = 0;
    QList<FileWriteError> failures;
    QObject context;
};

// Changes written in the background are on view at once and on disk soon after, the last of a quick
// run included. One whose write fails puts back the list last written, says why, and the next change
// that is written holds everything on view.
TEST_F(WebsiteStoreTest, BackgroundChangesAreShownAtOnceAndAFailedWritePutsBackTheListOnDisk)
{
    const auto store = open();
    WebsiteWritesHeard heard(*store);
    EXPECT_EQ(kindOf(store->upsertInBackground(storedSite(" ", "https://blank.example"))),
              StoreErrorKind::emptyName);
    QList<RegisteredWebsite> added;
    for (int i = 0; i < 20; ++i) {
        added.append(
            storedSite(QStringLiteral("Quick %1").arg(i), QStringLiteral("https://q%1.example").arg(i)));
        ASSERT_FALSE(store->upsertInBackground(added.last()));
        EXPECT_EQ(store->websites().last(), added.last());
    }
    store->removeInBackground(added.first().id);
    store->finishWrites();
    EXPECT_EQ(websitesOnDisk(filePath()), store->websites());
    const QList<RegisteredWebsite> written = store->websites();

    QFile::remove(filePath());
    QDir().mkpath(filePath());
    ASSERT_FALSE(store->upsertInBackground(storedSite("Lost", "https://lost.example")));
    store->removeInBackground(written.first().id);
    EXPECT_EQ(store->websites().size(), written.size());
    ASSERT_TRUE(eventually([&] { return heard.failures.size() == 1; }));
    EXPECT_EQ(store->websites(), written);
    EXPECT_TRUE(heard.failures.first().problem.isSet());

    QDir(filePath()).removeRecursively();
    ASSERT_FALSE(store->upsertInBackground(storedSite("Kept", "https://kept.example")));
    store->finishWrites();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.failures.size(), 1);
    EXPECT_EQ(websitesOnDisk(filePath()), store->websites());
    EXPECT_EQ(websitesOnDisk(filePath()).last().name, "Kept");
}

// The look-up of the site an address belongs to follows every change of the list after its first
// use: edits (a new address, another host, a new name), removals, additions at once and in the
// background, an import's batch, a failed write putting back the list on disk, and a restore.
TEST_F(WebsiteStoreTest, AddressLookupsFollowEveryChangeOfTheList)
{
    const auto store = open();
    WebsiteWritesHeard heard(*store);
    const auto found = [&](const QString& address) -> std::optional<QUuid> {
        const auto website = store->registeredWebsite(address);
        if (!website) {
            return std::nullopt;
        }
        // The site as the list holds it now, not as it was when first looked up.
        EXPECT_TRUE(store->websites().contains(*website)) << address.toStdString();
        return website->id;
    };
    RegisteredWebsite wiki = storedSite("Wiki", "https://wiki.example.com");
    RegisteredWebsite docs = storedSite("Docs", "https://example.com/docs");
    for (const auto& website : {wiki, docs}) {
        ASSERT_FALSE(store->upsert(website));
    }
    EXPECT_EQ(found("https://wiki.example.com/{query}"), wiki.id);
    EXPECT_EQ(found("https://example.com/docs/{query}"), docs.id);

    docs.urlString = "https://example.com/manual";
    docs.name = "Manual";
    ASSERT_FALSE(store->upsert(docs));
    EXPECT_EQ(found("https://example.com/docs/{query}"), std::nullopt) << "the old address is gone";
    EXPECT_EQ(found("https://example.com/manual/{query}"), docs.id);
    EXPECT_EQ(store->registeredWebsite("https://example.com/manual")->name, "Manual");
    wiki.urlString = "https://notes.example.org/wiki";
    ASSERT_FALSE(store->upsertInBackground(wiki));
    EXPECT_EQ(found("https://wiki.example.com/{query}"), std::nullopt) << "moved to another host";
    EXPECT_EQ(found("https://NOTES.example.org/wiki/{query}"), wiki.id);

    // Of two equally long addresses of one host, the one first in the list.
    const RegisteredWebsite twin = storedSite("Twin", "https://example.com/manual");
    ASSERT_FALSE(store->upsert(twin));
    EXPECT_EQ(found("https://example.com/manual/x"), docs.id);
    ASSERT_FALSE(store->remove(docs.id));
    EXPECT_EQ(found("https://example.com/manual/x"), twin.id);
    store->removeInBackground(twin.id);
    EXPECT_EQ(found("https://example.com/manual/x"), std::nullopt);

    const RegisteredWebsite added = storedSite("Added", "https://added.example/");
    ASSERT_FALSE(store->upsertInBackground(added));
    const RegisteredWebsite imported = storedSite("Imported", "https://imported.example/a");
    store->appendImported({imported});
    EXPECT_EQ(found("https://added.example/?q={query}"), added.id);
    EXPECT_EQ(found("https://imported.example/a/b"), imported.id);
    store->finishWrites();

    // A write that fails puts back the list on disk: the site it would have added is gone again.
    QFile::remove(filePath());
    QDir().mkpath(filePath());
    const RegisteredWebsite lost = storedSite("Lost", "https://lost.example");
    ASSERT_FALSE(store->upsertInBackground(lost));
    EXPECT_EQ(found("https://lost.example/{query}"), lost.id);
    ASSERT_TRUE(eventually([&] { return heard.failures.size() == 1; }));
    EXPECT_EQ(found("https://lost.example/{query}"), std::nullopt);
    EXPECT_EQ(found("https://imported.example/a/b"), imported.id);
    QDir(filePath()).removeRecursively();

    ASSERT_FALSE(store->restoreDefaults());
    EXPECT_EQ(found("https://imported.example/a/b"), std::nullopt);
    EXPECT_EQ(found("https://notes.example.org/wiki/{query}"), std::nullopt);
    const auto builtIn = found("https://docs.google.com/document/d/{query}");
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(*builtIn, DefaultWebsites::values().first().id);
}

bool holdsSite(const QList<RegisteredWebsite>& websites, const QUuid& id)
{
    return std::any_of(websites.cbegin(), websites.cend(), [&id](const auto& site) { return site.id == id; });
}

// Writes of the website file are refused while it lives, as on a full disk.
class RefusedWebsiteWrites {
public:
    explicit RefusedWebsiteWrites(const QString& path)
    {
        DataWriteGate::shared().hold({path});
        DataWriteGate::shared().refuse(QStringLiteral("the disk is full"));
    }
    ~RefusedWebsiteWrites() { DataWriteGate::shared().release(); }
    RefusedWebsiteWrites(const RefusedWebsiteWrites&) = delete;
    RefusedWebsiteWrites& operator=(const RefusedWebsiteWrites&) = delete;
};

// Each background write of the website file waits in the store's hook until the test lets it go,
// written, or failed as on a full disk. Made after the store, so that it goes first.
class WebsiteWriteTurns {
public:
    explicit WebsiteWriteTurns(WebsiteStore& store) : m_store(store)
    {
        store.setBackgroundWriteHook([this](quint64 revision) { return turn(revision); });
    }
    ~WebsiteWriteTurns()
    {
        openAll();
        m_store.setBackgroundWriteHook({});
        // A write let go may still be on its way out of the hook.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_inside == 0; });
    }
    WebsiteWriteTurns(const WebsiteWriteTurns&) = delete;
    WebsiteWriteTurns& operator=(const WebsiteWriteTurns&) = delete;

    // The revision of the write waiting in the hook, once one is; events are handled meanwhile
    // unless `handlingEvents` is false (asked from within a slot, where nothing else may run).
    std::optional<quint64> waiting(bool handlingEvents = true)
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            {
                std::unique_lock lock(m_mutex);
                if (m_waiting) {
                    return m_waiting;
                }
                m_changed.wait_for(lock, std::chrono::milliseconds(5));
            }
            if (handlingEvents) {
                QCoreApplication::processEvents();
            }
        }
        return std::nullopt;
    }
    // The waiting write goes on: written, or failed.
    void let(bool written)
    {
        const std::lock_guard lock(m_mutex);
        m_verdict = written;
        m_waiting.reset();
        m_changed.notify_all();
    }
    // Every write from now on goes as it comes.
    void openAll()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::optional<QString> turn(quint64 revision)
    {
        std::unique_lock lock(m_mutex);
        if (m_open) {
            return std::nullopt;
        }
        ++m_inside;
        m_waiting = revision;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_verdict.has_value() || m_open; });
        const bool written = m_open || *std::exchange(m_verdict, std::nullopt);
        m_waiting.reset();
        --m_inside;
        m_changed.notify_all();
        return written ? std::nullopt : std::optional<QString>(QStringLiteral("the disk is full"));
    }

    WebsiteStore& m_store;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<quint64> m_waiting;
    std::optional<bool> m_verdict;
    bool m_open = false;
    int m_inside = 0;
};

// A restore whose write of the built-in sites fails after the copy of the list was made restores
// nothing and keeps nothing twice: the copy goes again, so that the next try leaves one copy; a copy
// that cannot be removed (the data folder's writes refused from then on) is named.
TEST_F(WebsiteStoreTest, ARestoreWhoseWriteFailsAfterTheCopyLeavesNoSecondCopy)
{
    const auto copies = [this] {
        return QDir(m_home.dataFolder()).entryList({"websites.json.replaced-*"}, QDir::Files);
    };
    const auto store = open();
    ASSERT_FALSE(store->upsert(storedSite("Mine", "https://mine.example")));
    const QList<RegisteredWebsite> mine = store->websites();
    const QString first = m_home.dataFolder() + "/websites.json.replaced-first";
    {
        const RefusedWebsiteWrites refused(filePath());
        const auto failure = store->restoreDefaults(first);
        ASSERT_TRUE(failure);
        EXPECT_FALSE(failure->keeping);
        EXPECT_EQ(failure->copyLeft, QString());
    }
    EXPECT_EQ(copies(), QStringList()) << "the copy of a restore that changed nothing is left";
    EXPECT_EQ(store->websites(), mine);
    EXPECT_EQ(websitesOnDisk(filePath()), mine);

    const QString second = m_home.dataFolder() + "/websites.json.replaced-second";
    {
        DataWriteGate::shared().hold({filePath()});
        // Once the write of the list waits, the copy beside it is made: from then on the folder's
        // writes are refused, the copy's removal too.
        std::thread refuser([this] {
            for (QDeadlineTimer deadline(10000);
                 DataWriteGate::shared().waitingWriters() == 0 && !deadline.hasExpired();) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            DataWriteGate::shared().hold({m_home.dataFolder()});
            DataWriteGate::shared().refuse(QStringLiteral("the disk is full"));
        });
        const auto failure = store->restoreDefaults(second);
        refuser.join();
        DataWriteGate::shared().release();
        ASSERT_TRUE(failure);
        EXPECT_FALSE(failure->keeping);
        EXPECT_EQ(failure->copyLeft, second);
    }
    EXPECT_EQ(copies(), QStringList{"websites.json.replaced-second"});
    EXPECT_EQ(websitesOnDisk(second), mine);
    EXPECT_EQ(store->websites(), mine);
    QFile::remove(second);

    const QString third = m_home.dataFolder() + "/websites.json.replaced-third";
    ASSERT_FALSE(store->restoreDefaults(third));
    EXPECT_EQ(copies(), QStringList{"websites.json.replaced-third"});
    EXPECT_EQ(websitesOnDisk(third), mine);
    EXPECT_EQ(store->websites(), DefaultWebsites::values());
}

// A rule saved, or a save refused at once, while a background write of the list is under way
// changes nothing of the list: how that write ends is still told, a failure put back and said, a
// success announced (which deletes the pictures it replaced).
// An edit in the background changes a spare copy of the list when one is ready: the lists handed out
// before stay as they were, and a spare made from a list changed since is never the one changed.
TEST_F(WebsiteStoreTest, AnEditOfTheSpareListLeavesEveryListHandedOutAsItWas)
{
    const auto store = open();
    const QList<RegisteredWebsite> defaults = store->websites();
    ASSERT_GE(defaults.size(), 2);
    ASSERT_TRUE(eventually([&] { return store->hasSpareList(); }));

    // The spare is current: the edit changes it, not the list the caller holds.
    RegisteredWebsite edited = defaults.first();
    edited.name = QStringLiteral("Edited");
    const QList<RegisteredWebsite> before = store->websites();
    ASSERT_FALSE(store->upsertInBackground(edited));
    EXPECT_FALSE(store->hasSpareList());
    EXPECT_EQ(before, defaults);
    EXPECT_EQ(store->websites().first().name, QStringLiteral("Edited"));
    EXPECT_EQ(store->websites().mid(1), defaults.mid(1));

    // A spare made of a list that a failed write then took back (no change that takes the spare) is
    // passed over: the next edit changes the list put back.
    store->finishWrites();
    const QList<RegisteredWebsite> written = store->websites();
    {
        WebsiteWriteTurns turns(*store);
        ASSERT_FALSE(store->upsertInBackground(storedSite("Lost", "https://lost.example")));
        ASSERT_TRUE(turns.waiting());
        ASSERT_TRUE(eventually([&] { return store->hasSpareList(); }));
        turns.let(false);
        store->finishWrites();
    }
    ASSERT_EQ(store->websites(), written);
    EXPECT_FALSE(store->hasSpareList());
    const RegisteredWebsite added = storedSite("Added", "https://added.example");
    ASSERT_FALSE(store->upsertInBackground(added));
    EXPECT_EQ(store->websites(), written + QList<RegisteredWebsite>{added}) << "a stale spare was changed";

    // A removal takes the spare too; both changes reach the disk.
    ASSERT_TRUE(eventually([&] { return store->hasSpareList(); }));
    const QList<RegisteredWebsite> held = store->websites();
    store->removeInBackground(added.id);
    EXPECT_EQ(held.last(), added);
    EXPECT_EQ(store->websites(), written);
    store->finishWrites();
    EXPECT_EQ(websitesOnDisk(filePath()), store->websites());
}

TEST_F(WebsiteStoreTest, ARuleSaveOrARefusedSaveDuringABackgroundWriteHidesNotHowItEnded)
{
    enum class Meanwhile { ruleSaved, saveRefused };
    const struct {
        Meanwhile meanwhile;
        bool writeFails;
    } cases[] = {{Meanwhile::ruleSaved, true}, {Meanwhile::ruleSaved, false}, {Meanwhile::saveRefused, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "rule saved: " << (test.meanwhile == Meanwhile::ruleSaved)
                                        << ", the write fails: " << test.writeFails);
        QDir(m_home.dataFolder()).removeRecursively();
        const auto store = open();
        WebsiteWritesHeard heard(*store);
        const QList<RegisteredWebsite> before = store->websites();
        std::optional<RefusedWebsiteWrites> refused;
        if (test.writeFails) {
            refused.emplace(filePath());
        }
        ASSERT_FALSE(store->upsertInBackground(storedSite("Edited", "https://edited.example")));
        if (test.meanwhile == Meanwhile::ruleSaved) {
            ASSERT_FALSE(store->upsertIconRule(rule("example", "a.png"), false));
        } else {
            ASSERT_TRUE(store->upsert(storedSite("Refused", "https://refused.example")));
        }
        ASSERT_TRUE(eventually([&] { return heard.written > 0 || !heard.failures.isEmpty(); }));
        refused.reset();
        if (test.writeFails) {
            EXPECT_EQ(heard.failures.size(), 1);
            EXPECT_EQ(store->websites(), before) << "the list on view is not the one on disk";
        } else {
            EXPECT_EQ(heard.written, 1);
            EXPECT_EQ(store->websites().last().name, "Edited");
        }
        store->finishWrites();
        EXPECT_EQ(websitesOnDisk(filePath()), store->websites());
    }
}

qsizetype sitesHeld(const QList<RegisteredWebsite>& websites, const QList<RegisteredWebsite>& sites)
{
    return std::count_if(sites.cbegin(), sites.cend(),
                         [&websites](const RegisteredWebsite& site) { return holdsSite(websites, site.id); });
}

bool eachSiteOnce(const QList<RegisteredWebsite>& websites)
{
    QSet<QString> keys;
    for (const RegisteredWebsite& site : websites) {
        keys.insert(WebsiteBulkImportPolicy::sameSiteKey(site.urlString));
    }
    return keys.size() == websites.size();
}

// An import's batch and a site saved by hand, either first: the first change's write ends (written
// or failed) and is told before or after the second change is made, then the write holding both
// ends (written or failed). A hand save made while the batch is taken may carry an address of the
// batch. Every order ends with the disk holding the list, each site once, the imported sites the
// import counts as stored and no others, the hand save unless its loss was said; and so it stays
// after a later edit and a quit.
TEST_F(WebsiteStoreTest, EveryOrderOfABatchAndAHandSaveEndsWithTheListOnDisk)
{
    struct Order {
        bool batchFirst;
        bool toldBeforeSecond;
        bool firstWritten;
        bool joinWritten;
        bool sameAddress;
    };
    QList<Order> orders;
    for (const bool batchFirst : {true, false}) {
        for (const bool told : {true, false}) {
            for (const bool first : {true, false}) {
                for (const bool join : {true, false}) {
                    orders.append({batchFirst, told, first, join, false});
                    if (!batchFirst) {
                        orders.append({batchFirst, told, first, join, true});
                    }
                }
            }
        }
    }
    const QList<RegisteredWebsite> sites = generatedSites(WebsiteBulkImport::kMinimumBatch); // one batch
    for (const Order& order : std::as_const(orders)) {
        SCOPED_TRACE(testing::Message()
                     << (order.batchFirst ? "batch" : "hand save") << " first, told "
                     << (order.toldBeforeSecond ? "before" : "after") << " the second, first write "
                     << (order.firstWritten ? "written" : "failed") << ", joining write "
                     << (order.joinWritten ? "written" : "failed")
                     << (order.sameAddress ? ", the hand save with a batch's address" : ""));
        QDir(m_home.dataFolder()).removeRecursively();
        auto store = open();
        WebsiteWritesHeard heard(*store);
        auto turns = std::make_unique<WebsiteWriteTurns>(*store);
        const RegisteredWebsite hand = storedSite(
            "Manual", order.sameAddress ? sites.at(5).urlString : QStringLiteral("https://manual.example"));
        qsizetype failuresBeforeSave = -1;
        const auto save = [&] {
            failuresBeforeSave = heard.failures.size();
            EXPECT_FALSE(store->upsertInBackground(hand));
        };
        auto* import = new WebsiteBulkImport(*store, sites);
        const auto watched = watchBulkImport(import);
        // The second change is made with no write under way when the first change's write was told.
        bool joins = true;
        if (order.batchFirst) {
            ASSERT_TRUE(turns->waiting()) << "the batch was not handed over";
            if (order.toldBeforeSecond) {
                turns->let(order.firstWritten);
                store->finishWrites();
            }
            save();
            if (!order.toldBeforeSecond) {
                turns->let(order.firstWritten);
            }
        } else {
            bool saved = false;
            // Saved while the batch is taken, its write waiting.
            QObject::connect(import, &WebsiteBulkImport::progressed, store.get(), [&](int done, int) {
                if (done != 0) {
                    return;
                }
                save();
                saved = turns->waiting(false).has_value();
                if (order.toldBeforeSecond) {
                    turns->let(order.firstWritten);
                    store->finishWrites();
                }
            });
            ASSERT_TRUE(eventually([&] { return saved; }));
            if (order.toldBeforeSecond && !order.firstWritten) {
                joins = false; // the failure ended the import before its batch was handed over
            } else if (!order.toldBeforeSecond) {
                const quint64 saveRevision = store->revision();
                ASSERT_TRUE(eventually([&] { return store->revision() > saveRevision; }))
                    << "the batch was not handed over";
                turns->let(order.firstWritten);
            }
        }
        if (joins) {
            ASSERT_TRUE(turns->waiting()) << "no write joined the two";
            turns->let(order.joinWritten);
        }
        const auto finished = waitForBulkImport(watched);
        ASSERT_TRUE(finished);
        store->finishWrites();

        const bool firstKept =
            order.toldBeforeSecond ? order.firstWritten : order.firstWritten || order.joinWritten;
        const bool batchStored = order.batchFirst ? firstKept : joins && order.joinWritten;
        const bool handStored = order.batchFirst ? order.joinWritten : firstKept;
        const qsizetype imported = sites.size() - (order.sameAddress ? 1 : 0);
        EXPECT_EQ(finished->outcome.stored, batchStored ? imported : 0);
        EXPECT_EQ(finished->outcome.failure.has_value(), !batchStored);
        const auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            const QList<RegisteredWebsite> onDisk = websitesOnDisk(filePath());
            EXPECT_EQ(onDisk, store->websites()) << "the list on view is not the one on disk";
            EXPECT_EQ(sitesHeld(onDisk, sites), finished->outcome.stored)
                << "the imported sites on disk are not those counted as stored";
            EXPECT_TRUE(eachSiteOnce(onDisk)) << "a site is stored twice";
            EXPECT_EQ(holdsSite(onDisk, hand.id), handStored);
            EXPECT_TRUE(handStored || heard.failures.size() > failuresBeforeSave)
                << "the hand save was lost, and no failure said so";
        };
        check("as the writes ended");
        turns.reset();
        ASSERT_FALSE(store->upsertInBackground(storedSite("Later", "https://later.example")));
        store->finishWrites();
        check("after a later edit");
        const QList<RegisteredWebsite> atQuit = store->websites();
        store.reset();
        EXPECT_EQ(websitesOnDisk(filePath()), atQuit) << "the disk is not the list at quit";
    }
}

// The built-in sites restored while an import runs, another waiting behind it: with the write of
// the next batch held back and a hand edit waiting behind it, or with the next batch being taken.
// The copy the restore keeps is the list on view, the waiting batch and edit included; both imports
// end, counting as stored just the sites in that copy, and add nothing to the sites restored.
TEST_F(WebsiteStoreTest, ARestoreDuringAnImportKeepsEverySiteCountedAsStored)
{
    const struct {
        int batchesWritten; // before the restore
        bool nextWriteHeld; // else the next batch is being taken
    } cases[] = {{0, true}, {2, true}, {2, false}};
    const QList<RegisteredWebsite> sites = generatedSites(3000);
    QList<RegisteredWebsite> later;
    for (int i = 0; i < 10; ++i) {
        later.append(
            storedSite(QStringLiteral("Later %1").arg(i), QStringLiteral("https://later%1.example").arg(i)));
    }
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.batchesWritten << " batches written, then the next one's "
                                        << (test.nextWriteHeld ? "write held" : "taking"));
        QDir(m_home.dataFolder()).removeRecursively();
        const auto store = open();
        auto turns = std::make_unique<WebsiteWriteTurns>(*store);
        auto* import = new WebsiteBulkImport(*store, sites);
        const auto watched = watchBulkImport(import);
        const auto waitingWatched = watchBulkImport(new WebsiteBulkImport(*store, later));
        for (int i = 0; i < test.batchesWritten; ++i) {
            ASSERT_TRUE(turns->waiting());
            turns->let(true);
        }
        RegisteredWebsite edited = store->websites().first();
        edited.name = QStringLiteral("Edited by hand");
        if (test.nextWriteHeld) {
            ASSERT_TRUE(turns->waiting());
            ASSERT_FALSE(store->upsertInBackground(edited));
        } else {
            // Told of the last write, the import takes its next batch.
            store->finishWrites();
        }
        ASSERT_FALSE(watched->has_value());
        const int storedBefore = import->stored();
        const QString kept = m_home.dataFolder() + QStringLiteral("/websites.json.replaced-test");
        ASSERT_FALSE(store->restoreDefaults(kept));
        turns.reset();
        const auto finished = waitForBulkImport(watched);
        const auto waited = waitForBulkImport(waitingWatched);
        ASSERT_TRUE(finished);
        ASSERT_TRUE(waited);
        store->finishWrites();
        QTest::qWait(50); // a batch still being taken would come back now
        store->finishWrites();

        EXPECT_EQ(kindOf(finished->outcome.failure), StoreErrorKind::listReplaced);
        EXPECT_EQ(kindOf(waited->outcome.failure), StoreErrorKind::listReplaced);
        EXPECT_EQ(waited->outcome.stored, 0);
        const QList<RegisteredWebsite> onDisk = websitesOnDisk(filePath());
        EXPECT_EQ(onDisk, store->websites());
        EXPECT_EQ(sitesHeld(onDisk, sites), 0) << "sites were added after the restore";
        EXPECT_EQ(onDisk.size(), DefaultWebsites::values().size());
        const QList<RegisteredWebsite> copy = websitesOnDisk(kept);
        EXPECT_EQ(sitesHeld(copy, sites), finished->outcome.stored)
            << "the imported sites kept are not those counted as stored";
        if (test.nextWriteHeld) {
            EXPECT_GT(finished->outcome.stored, storedBefore) << "the batch kept is not counted";
            EXPECT_TRUE(std::any_of(copy.cbegin(), copy.cend(), [&edited](const RegisteredWebsite& site) {
                return site.id == edited.id && site.name == edited.name;
            })) << "the edit waiting to be written was not kept";
        } else {
            EXPECT_EQ(finished->outcome.stored, storedBefore);
        }
    }
}

// A site saved by hand while the batch holding its address is being taken: that site of the batch
// is passed over when the batch is handed to the store, and counted so, as a later batch would pass
// it over.
TEST_F(WebsiteStoreTest, ASiteSavedByHandWhileItsBatchIsTakenIsPassedOver)
{
    const auto store = open();
    const qsizetype before = store->websites().size();
    const QList<RegisteredWebsite> sites = generatedSites(WebsiteBulkImport::kMinimumBatch); // one batch
    const RegisteredWebsite manual = storedSite("Manual", sites.at(5).urlString);
    auto* import = new WebsiteBulkImport(*store, sites);
    const auto watched = watchBulkImport(import);
    // Told as the batch is being taken, over the list without the site saved now.
    QObject::connect(import, &WebsiteBulkImport::progressed, store.get(), [&](int done, int) {
        if (done == 0) {
            EXPECT_FALSE(store->upsertInBackground(manual));
        }
    });
    const auto finished = waitForBulkImport(watched);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(finished->outcome.failure);
    EXPECT_EQ(finished->outcome.stored, sites.size() - 1);
    EXPECT_EQ(finished->outcome.skipped, 1);
    EXPECT_EQ(finished->outcome.lastStored, sites.last().id);
    store->finishWrites();
    const QList<RegisteredWebsite> onDisk = websitesOnDisk(filePath());
    EXPECT_EQ(onDisk, store->websites());
    EXPECT_EQ(onDisk.size(), before + sites.size());
    EXPECT_TRUE(holdsSite(onDisk, manual.id));
    EXPECT_FALSE(holdsSite(onDisk, sites.at(5).id)) << "a site is stored twice";
}

// The child of AKillDuringAnImportLeavesAWholeFileWithWholeBatches: imports numbered sites into the
// website file QUORLIN_TEST_IMPORT_FILE, saying "stored N" as each batch is on disk; the background
// write numbered QUORLIN_TEST_HOLD_WRITE (from 1) says "held" and waits for good, to be killed there.
TEST(WebsiteImportChild, DISABLED_ImportsUntilKilled)
{
    const QString path = qEnvironmentVariable("QUORLIN_TEST_IMPORT_FILE");
    ASSERT_FALSE(path.isEmpty());
    const int holdAt = qEnvironmentVariableIntValue("QUORLIN_TEST_HOLD_WRITE");
    WebsiteStore store(path);
    std::atomic<int> writes = 0;
    store.setBackgroundWriteHook([&writes, holdAt](quint64) -> std::optional<QString> {
        if (++writes == holdAt) {
            std::fputs("held\n", stdout);
            std::fflush(stdout);
            for (;;) {
                QThread::sleep(1);
            }
        }
        return std::nullopt;
    });
    auto* import =
        new WebsiteBulkImport(store, generatedSites(qEnvironmentVariableIntValue("QUORLIN_TEST_SITES")));
    QObject::connect(import, &WebsiteBulkImport::progressed, [](int done, int) {
        std::printf("stored %d\n", done);
        std::fflush(stdout);
    });
    EXPECT_FALSE(eventually([] { return false; }, 120000)) << "never killed";
}

// kill -9 while an import writes, held before a chosen write or running free: the file is whole and
// holds the sites from before and whole batches of the import, in order; held before a write, just
// the batches written before it.
TEST_F(WebsiteStoreTest, AKillDuringAnImportLeavesAWholeFileWithWholeBatches)
{
    constexpr int kSites = 20000;
    const QList<RegisteredWebsite> before = DefaultWebsites::values();
    // Where batches end: a quarter of the list at each, at least the least batch.
    QList<qsizetype> ends{0};
    while (ends.last() < kSites) {
        ends.append(std::min<qsizetype>(kSites, ends.last() +
                                                    std::max<qsizetype>(WebsiteBulkImport::kMinimumBatch,
                                                                        (before.size() + ends.last()) / 4)));
    }
    ASSERT_GE(ends.size(), 6);
    for (const int holdAt : {1, 2, 5, 0}) {
        SCOPED_TRACE(holdAt == 0 ? std::string("killed running") : "held at write " + std::to_string(holdAt));
        QDir(m_home.dataFolder()).removeRecursively();
        QDir().mkpath(m_home.dataFolder());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORLIN_TEST_IMPORT_FILE", filePath());
        environment.insert("QUORLIN_TEST_HOLD_WRITE", QString::number(holdAt));
        environment.insert("QUORLIN_TEST_SITES", QString::number(kSites));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests",
                     "--gtest_filter=WebsiteImportChild.DISABLED_ImportsUntilKilled"});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        const auto ready = [&] {
            output += child.readAllStandardOutput();
            return holdAt > 0 ? output.contains("held\n") : output.count("stored ") >= 3;
        };
        const QDeadlineTimer deadline(60000);
        while (!ready() && !deadline.hasExpired() && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
        }
        const bool readyToKill = ready();
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        ASSERT_TRUE(readyToKill) << output.toStdString();

        const QByteArray content = readWholeFile(filePath());
        QJsonParseError error;
        (void)QJsonDocument::fromJson(content, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "the file is not whole";
        const QList<RegisteredWebsite> onDisk = websitesOnDisk(filePath());
        ASSERT_GE(onDisk.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            EXPECT_EQ(onDisk.at(i).urlString, before.at(i).urlString)
                << "the sites from before are not first";
        }
        const QList<RegisteredWebsite> imported = onDisk.mid(before.size());
        for (qsizetype i = 0; i < imported.size(); ++i) {
            ASSERT_EQ(imported.at(i).name, QStringLiteral("Site %1").arg(i)) << "not the list's order";
        }
        if (holdAt > 0) {
            EXPECT_EQ(imported.size(), ends.at(holdAt - 1));
        } else {
            EXPECT_TRUE(ends.contains(imported.size())) << imported.size() << " sites: not whole batches";
            EXPECT_GE(imported.size(), ends.at(2));
        }
    }
}

// The import looks at the sites registered as each batch is taken: a site added by hand meanwhile is
// passed over when the import reaches its address, and counted so.
TEST_F(WebsiteStoreTest, ASiteAddedByHandDuringAnImportIsPassedOverWhenTheImportReachesIt)
{
    const auto store = open();
    const qsizetype before = store->websites().size();
    const QList<RegisteredWebsite> sites = generatedSites(4 * WebsiteBulkImport::kMinimumBatch);
    auto* import = new WebsiteBulkImport(*store, sites);
    const auto watched = watchBulkImport(import);
    bool added = false;
    QObject::connect(import, &WebsiteBulkImport::progressed, store.get(), [&](int done, int) {
        if (done > 0 && !std::exchange(added, true)) {
            EXPECT_LT(done, 900);
            EXPECT_FALSE(store->upsertInBackground(storedSite("Manual", sites.at(900).urlString)));
        }
    });
    const auto finished = waitForBulkImport(watched);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(added);
    EXPECT_EQ(finished->outcome.skipped, 1);
    EXPECT_EQ(finished->outcome.stored, sites.size() - 1);
    store->finishWrites();
    const QList<RegisteredWebsite> onDisk = websitesOnDisk(filePath());
    EXPECT_EQ(onDisk.size(), before + sites.size());
    QSet<QString> keys;
    for (const RegisteredWebsite& site : onDisk) {
        keys.insert(WebsiteBulkImportPolicy::sameSiteKey(site.urlString));
    }
    EXPECT_EQ(keys.size(), onDisk.size()) << "a site is stored twice";
}

// The import runs on a worker of its own: it ends while Qt's shared pool, which painting waits for,
// is full.
TEST_F(WebsiteStoreTest, AnImportEndsWhileQtsSharedPoolIsBusy)
{
    const auto store = open();
    const GlobalPoolBlock busy;
    const auto watched = watchBulkImport(new WebsiteBulkImport(*store, generatedSites(10)));
    ASSERT_TRUE(eventually([&] { return watched->has_value(); }));
    EXPECT_EQ((*watched)->outcome.stored, 10);
}

// At quit the event loop runs no more: finishing the writes tells how they ended there and then, so
// that the pictures a saved site stopped using are deleted, and a failure is put back.
TEST_F(WebsiteStoreTest, FinishingTheWritesTellsHowTheyEndedWithoutTheEventLoop)
{
    const auto store = open();
    WebsiteWritesHeard heard(*store);
    ASSERT_FALSE(store->upsertInBackground(storedSite("Saved", "https://saved.example")));
    store->finishWrites();
    EXPECT_EQ(heard.written, 1);
    const QList<RegisteredWebsite> saved = store->websites();
    {
        const RefusedWebsiteWrites refused(filePath());
        ASSERT_FALSE(store->upsertInBackground(storedSite("Refused", "https://refused.example")));
        store->finishWrites();
    }
    EXPECT_EQ(heard.failures.size(), 1);
    EXPECT_EQ(store->websites(), saved);
    EXPECT_EQ(heard.written, 1);
}

// Every writer of the website file at once: background edits, rule saves, saves refused at once, an
// import's batches and writes that fail, over a small list. Whatever was not said to have failed is
// on disk, the list on view is the list on disk, and no site is there twice.
TEST_F(WebsiteStoreTest, EveryWriterAtOnceLosesNoSave)
{
    const auto store = open();
    const QList<RegisteredWebsite> sites = generatedSites(8 * WebsiteBulkImport::kMinimumBatch);
    auto* import = new WebsiteBulkImport(*store, sites);
    const auto watched = watchBulkImport(import);
    struct Edit {
        RegisteredWebsite site;
        qsizetype failuresBefore = 0;
    };
    QList<Edit> edits;
    WebsiteWritesHeard heard(*store);
    int batch = 0;
    QObject::connect(import, &WebsiteBulkImport::progressed, store.get(), [&](int done, int) {
        if (done == 0) {
            return;
        }
        ++batch;
        QList<RegisteredWebsite> made{storedSite(QStringLiteral("Edit %1").arg(batch),
                                                 QStringLiteral("https://e%1.example").arg(batch))};
        if (done + 300 < sites.size()) {
            // A site of a later batch, added by hand.
            made.append(storedSite(QStringLiteral("Manual %1").arg(batch), sites.at(done + 300).urlString));
        }
        for (const RegisteredWebsite& site : std::as_const(made)) {
            edits.append({site, heard.failures.size()});
            EXPECT_FALSE(store->upsertInBackground(site));
        }
        EXPECT_FALSE(store->upsertIconRule(rule(QStringLiteral("e%1.example").arg(batch), "e.png"), false));
        if (batch % 2 == 0) {
            // A save refused at once, and whatever other write meets the full disk meanwhile.
            const RefusedWebsiteWrites refused(filePath());
            EXPECT_TRUE(store->upsert(storedSite("Refused", "https://refused.example")));
        }
    });
    const auto finished = waitForBulkImport(watched);
    ASSERT_TRUE(finished);
    store->finishWrites();
    ASSERT_TRUE(eventually([&] { return store->findChildren<WebsiteBulkImport*>().isEmpty(); }));
    store->finishWrites();

    const QList<RegisteredWebsite> onDisk = websitesOnDisk(filePath());
    EXPECT_EQ(onDisk, store->websites()) << "the list on view is not the one on disk";
    ASSERT_GE(batch, 2);
    for (const Edit& edit : std::as_const(edits)) {
        EXPECT_TRUE(holdsSite(onDisk, edit.site.id) || heard.failures.size() > edit.failuresBefore)
            << edit.site.name.toStdString() << " was lost, and no failure said so";
    }
    qsizetype imported = 0;
    for (const RegisteredWebsite& site : sites) {
        imported += holdsSite(onDisk, site.id) ? 1 : 0;
    }
    EXPECT_GE(imported, finished->outcome.stored) << "sites counted as stored are not on disk";
    QSet<QString> keys;
    for (const RegisteredWebsite& site : onDisk) {
        keys.insert(WebsiteBulkImportPolicy::sameSiteKey(site.urlString));
    }
    EXPECT_EQ(keys.size(), onDisk.size()) << "a site is stored twice";
    EXPECT_EQ(store->iconRules().size(), batch);
    if (heard.failures.isEmpty() || edits.last().failuresBefore == heard.failures.size()) {
        EXPECT_GT(heard.written, 0) << "the last change on disk was never announced";
    }
}

// The store counts the sites' tags as the list changes; its catalog is always the one made by going
// through the list: after edits, removals, an import's batch, a failed write's list put back, the
// built-in sites restored, and with two spellings of one tag or tags that sort alike.
// Each change also says which sites it took out and put in, or that the list was replaced whole: a
// list kept by following the changes is always the store's.
TEST_F(WebsiteStoreTest, TheTagCatalogAndTheChangeSaidFollowTheListThroughEveryKindOfChange)
{
    const auto store = open();
    WebsiteWritesHeard heard(*store);
    QList<RegisteredWebsite> followed = store->websites();
    quint64 followedRevision = store->revision();
    int changesFollowed = 0;
    const auto byID = [](QList<RegisteredWebsite> websites) {
        std::sort(websites.begin(), websites.end(),
                  [](const RegisteredWebsite& a, const RegisteredWebsite& b) {
                      return a.id.toString() < b.id.toString();
                  });
        return websites;
    };
    QObject::connect(store.get(), &WebsiteStore::websitesChanged, store.get(), [&] {
        const WebsiteListChange& change = store->lastChange();
        EXPECT_EQ(change.revision, store->revision());
        if (change.sites && change.revision == followedRevision + 1) {
            for (const RegisteredWebsite& gone : change.sites->removed) {
                const qsizetype at = followed.indexOf(gone);
                ASSERT_GE(at, 0) << gone.name.toStdString();
                followed.removeAt(at);
            }
            followed.append(change.sites->added);
            ++changesFollowed;
        } else {
            followed = store->websites();
        }
        followedRevision = store->revision();
        EXPECT_EQ(byID(followed), byID(store->websites()));
    });
    const QList<QStringList> applications{{"Design", "work"}, {"たぐ"}};
    const auto expectCatalog = [&](const char* step) {
        QList<QStringList> sites;
        for (const RegisteredWebsite& website : store->websites()) {
            sites.append(website.tags);
        }
        EXPECT_EQ(store->tagCatalog(applications, {}), LauncherTagPolicy::catalog(applications + sites))
            << step;
        EXPECT_EQ(store->tagCatalog({}, applications), LauncherTagPolicy::catalog(sites + applications))
            << step;
    };
    const auto tagged = [](const QString& name, const QStringList& tags) {
        RegisteredWebsite website = storedSite(name, "https://" + name + ".example");
        website.tags = tags;
        return website;
    };
    expectCatalog("the built-in sites");
    RegisteredWebsite first = tagged("first", {"Work", "news"});
    ASSERT_FALSE(store->upsert(first));
    const RegisteredWebsite second = tagged("second", {"work", "タグ", "tag01"});
    ASSERT_FALSE(store->upsertInBackground(second));
    expectCatalog("two spellings of one tag");
    first.tags = {"news", "Item 2"};
    ASSERT_FALSE(store->upsertInBackground(first));
    expectCatalog("the first spelling edited away");
    store->appendImported(
        {tagged("third", {"tag1", "NEWS"}), tagged("fourth", {"#Work"}), tagged("fifth", {})});
    expectCatalog("a batch");
    store->removeInBackground(second.id);
    expectCatalog("a site removed in the background");
    ASSERT_FALSE(store->remove(first.id));
    expectCatalog("a site removed");
    store->finishWrites();

    const QList<RegisteredWebsite> written = store->websites();
    QFile::remove(filePath());
    QDir().mkpath(filePath());
    ASSERT_TRUE(store->upsert(tagged("refused", {"lost"})));
    expectCatalog("a change whose write failed");
    ASSERT_FALSE(store->upsertInBackground(tagged("lost", {"lost", "work"})));
    ASSERT_TRUE(eventually([&] { return heard.failures.size() == 1; }));
    EXPECT_EQ(store->websites(), written);
    expectCatalog("the list put back");
    QDir(filePath()).removeRecursively();
    ASSERT_FALSE(store->restoreDefaults());
    expectCatalog("the built-in sites restored");
    // Every change but the three that replaced the list whole was followed site by site.
    EXPECT_EQ(changesFollowed, 8);
}

} // namespace
