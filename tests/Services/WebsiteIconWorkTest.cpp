#include "Services/WebsiteIconWork.h"
#include "Platform/Linux/NetworkPinnedHTTPTransport.h"
#include "Services/WebsiteIconDestinationValidator.h"
#include "Services/WebsiteStore.h"
#include "Support/Eventually.h"
#include "Support/LocalHttpServer.h"
#include "Support/TestImages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

namespace {

class WebsiteIconWorkTest : public ::testing::Test {
protected:
    WebsiteIconWorkTest() : store(dir.filePath("websites.json"))
    {
        const auto added = [this](const char* name, const char* url) {
            RegisteredWebsite site;
            site.id = QUuid::createUuid();
            site.name = name;
            site.urlString = url;
            EXPECT_EQ(store.upsert(site), std::nullopt);
            return site;
        };
        store.restoreDefaults();
        for (const RegisteredWebsite& site : store.websites()) {
            store.remove(site.id);
        }
        plain = added("Plain", "https://plain.example");
        lostFile = added("Lost", "https://lost.example");
        lostFile.iconFilename = "gone.png"; // refers to a file that is not there
        EXPECT_EQ(store.upsert(lostFile), std::nullopt);
        unregistered = QUuid::createUuid();
    }

    QStringList iconFiles() const { return QDir(store.iconsDirectory()).entryList(QDir::Files); }

    // Each fetch answers with a picture.
    WebsiteIconWork::Fetch picture = [](const QUrl&) {
        return WebsiteIconFetcher::Result(filledPng(8, 8, Qt::red));
    };

    QTemporaryDir dir;
    WebsiteStore store;
    RegisteredWebsite plain;
    RegisteredWebsite lostFile;
    QUuid unregistered;
};

// Each site asked for once, in the order asked; of two entries with one id the first decides, as
// the store's lookup finds it.
TEST_F(WebsiteIconWorkTest, TheSitesMissingPicturesAreTheFirstOfTheirIdsInTheOrderAsked)
{
    const auto site = [](const QUuid& id, const char* url, std::optional<QString> icon) {
        RegisteredWebsite website;
        website.id = id;
        website.name = QStringLiteral("Site");
        website.urlString = QString::fromUtf8(url);
        website.iconFilename = std::move(icon);
        return website;
    };
    ASSERT_TRUE(QDir().mkpath(store.iconsDirectory()));
    QFile present(QDir(store.iconsDirectory()).filePath("present.png"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QUuid pictured = QUuid::createUuid();
    const QUuid noAddress = QUuid::createUuid();
    const QList<RegisteredWebsite> websites = {
        site(second, "https://second.example", std::nullopt),
        site(pictured, "https://pictured.example", QStringLiteral("present.png")),
        site(pictured, "https://pictured.example", std::nullopt),
        site(noAddress, "not an address", std::nullopt),
        site(first, "https://first.example", std::nullopt),
        site(first, "https://first.example", QStringLiteral("present.png")),
    };
    const WebsiteIconLookup icons(store.iconsDirectory(), {});
    EXPECT_EQ(WebsiteIconWork::sitesMissingIcons({first, pictured, noAddress, second, first, unregistered},
                                                 websites, icons, {}),
              (QList<QUuid>{first, second}));
    EXPECT_EQ(WebsiteIconWork::sitesMissingIcons({first, second}, websites, icons, {second}),
              (QList<QUuid>{first}));
}

TEST_F(WebsiteIconWorkTest, ARunFillsSitesWithoutAPictureIncludingOnesWhoseFileIsGone)
{
    int mirrored = 0;
    WebsiteIconWork work(store, picture, [&mirrored] { ++mirrored; });
    QSignalSpy finished(&work, &WebsiteIconWork::missingIconsFinished);
    EXPECT_EQ(work.sitesMissingIcons({plain.id, lostFile.id, unregistered}),
              QList<QUuid>({plain.id, lostFile.id}));
    ASSERT_TRUE(work.fetchMissingIcons({plain.id, lostFile.id, unregistered}, true));
    EXPECT_TRUE(work.isFetchingMissingIcons());
    EXPECT_TRUE(work.isFetching(plain.id));
    // A site already under way is not fetched twice.
    EXPECT_FALSE(work.fetchMissingIcons({plain.id}, false));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.first().at(0).toInt(), 2);
    EXPECT_FALSE(work.isFetchingMissingIcons());
    EXPECT_EQ(mirrored, 2);
    for (const RegisteredWebsite& site : store.websites()) {
        EXPECT_TRUE(store.resolvedIconURL(site)) << site.name.toStdString();
    }
    EXPECT_EQ(iconFiles().size(), 2);
    EXPECT_FALSE(work.fetchMissingIcons({plain.id, lostFile.id}, true)); // nothing left to fetch
}

// A long run (an import's sites) finds its sites another way than a save's run of one: each
// site still gets its own picture.
TEST_F(WebsiteIconWorkTest, ALongRunFillsEachOfItsSites)
{
    QList<QUuid> ids{plain.id, lostFile.id};
    for (int i = 0; i < 3 * WebsiteIconWork::kFewSites; ++i) {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = QStringLiteral("Site %1").arg(i);
        site.urlString = QStringLiteral("https://site-%1.example").arg(i);
        ASSERT_EQ(store.upsert(site), std::nullopt);
        ids.append(site.id);
    }
    WebsiteIconWork work(store, picture, [] {});
    QSignalSpy finished(&work, &WebsiteIconWork::missingIconsFinished);
    ASSERT_TRUE(work.fetchMissingIcons(ids, true));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.first().at(0).toInt(), ids.size());
    QSet<QString> files;
    for (const RegisteredWebsite& site : store.websites()) {
        ASSERT_TRUE(site.iconFilename) << site.name.toStdString();
        EXPECT_TRUE(store.resolvedIconURL(site)) << site.name.toStdString();
        files.insert(*site.iconFilename);
    }
    EXPECT_EQ(files.size(), ids.size());
}

TEST_F(WebsiteIconWorkTest, AFileNobodyTakesIsDeletedAgain)
{
    // The site gets a picture of its own while its fetch is under way: it keeps its own.
    WebsiteIconFetcher::Result answer = filledPng(8, 8, Qt::blue);
    WebsiteIconWork work(store, [&answer](const QUrl&) {
        QThread::msleep(100);
        return answer;
    });
    QSignalSpy finished(&work, &WebsiteIconWork::missingIconsFinished);
    ASSERT_TRUE(work.fetchMissingIcons({plain.id}, false));
    const auto own = store.saveIcon(filledPng(4, 4, Qt::green), "website-own");
    ASSERT_TRUE(std::holds_alternative<QString>(own));
    plain.iconFilename = std::get<QString>(own);
    ASSERT_EQ(store.upsert(plain), std::nullopt);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.first().at(0).toInt(), 0);
    EXPECT_EQ(iconFiles(), QStringList({*plain.iconFilename}));

    // A single fetch whose editor moved on: refused by the taker, so the file goes.
    QObject page;
    QList<QUuid> offered;
    work.setDraftTaker(&page, [&offered](const QUuid& id, const QString&) {
        offered << id;
        return false;
    });
    QSignalSpy changed(&work, &WebsiteIconWork::fetchingChanged);
    ASSERT_TRUE(work.fetchDraftIcon(lostFile.id, QStringLiteral("https://lost.example")));
    ASSERT_TRUE(eventually([&] { return !work.isFetching(lostFile.id); }, 5000));
    EXPECT_EQ(offered, QList<QUuid>({lostFile.id}));
    EXPECT_EQ(iconFiles(), QStringList({*plain.iconFilename}));
}

TEST_F(WebsiteIconWorkTest, ASingleFetchGoesToTheEditorOrReportsWhyNot)
{
    WebsiteIconFetcher::Result answer = filledPng(8, 8, Qt::blue);
    WebsiteIconWork work(store, [&answer](const QUrl&) { return answer; });
    auto page = std::make_unique<QObject>();
    QString taken;
    work.setDraftTaker(page.get(), [&taken](const QUuid&, const QString& filename) {
        taken = filename;
        return true;
    });
    EXPECT_FALSE(work.fetchDraftIcon(plain.id, QStringLiteral("bare.example")));
    ASSERT_TRUE(work.fetchDraftIcon(plain.id, QStringLiteral("https://plain.example")));
    ASSERT_TRUE(eventually([&] { return !taken.isEmpty(); }, 5000));
    EXPECT_TRUE(iconFiles().contains(taken));
    // The site itself changes only when the editor saves.
    EXPECT_FALSE(store.websites().first().iconFilename);

    answer = WebsiteIconFetchError::blockedDestination;
    QSignalSpy failed(&work, &WebsiteIconWork::draftIconFailed);
    ASSERT_TRUE(work.fetchDraftIcon(plain.id, QStringLiteral("https://plain.example")));
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.first().at(1).toString(), description(WebsiteIconFetchError::blockedDestination));
    // The failure is told in the language the editor asked in.
    ASSERT_TRUE(work.fetchDraftIcon(plain.id, QStringLiteral("https://plain.example"), AppLanguage::english));
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.last().at(1).toString(),
              description(WebsiteIconFetchError::blockedDestination, AppLanguage::english));

    // With the page gone (rebuilt), a finished fetch leaves no file behind.
    answer = filledPng(8, 8, Qt::yellow);
    const qsizetype before = iconFiles().size();
    ASSERT_TRUE(work.fetchDraftIcon(plain.id, QStringLiteral("https://plain.example")));
    page.reset();
    ASSERT_TRUE(eventually([&] { return !work.isFetching(plain.id); }, 5000));
    EXPECT_EQ(iconFiles().size(), before);
}

} // namespace

namespace {

// The real transport, every exchange sent to one local port whatever the address says; how each
// exchange ended is kept.
class IconWorkLocalPortTransport : public PinnedHTTPTransport {
public:
    explicit IconWorkLocalPortTransport(quint16 port) : m_port(port) {}
    std::variant<QByteArray, PinnedHTTPLoadError> exchange(const PinnedHTTPExchange& exchange) override
    {
        PinnedHTTPExchange local = exchange;
        local.port = m_port;
        auto result = m_inner.exchange(local);
        const QMutexLocker locker(&m_mutex);
        m_ends.append(std::holds_alternative<PinnedHTTPLoadError>(result)
                          ? std::optional(std::get<PinnedHTTPLoadError>(result))
                          : std::nullopt);
        return result;
    }
    // Each exchange's error as it ended, nothing for one that was answered.
    QList<std::optional<PinnedHTTPLoadError>> ends() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_ends;
    }

private:
    NetworkPinnedHTTPTransport m_inner;
    quint16 m_port;
    mutable QMutex m_mutex;
    QList<std::optional<PinnedHTTPLoadError>> m_ends;
};

} // namespace

TEST_F(WebsiteIconWorkTest, AFetchHeldOpenByASilentSiteLeavesTheToolkitsPoolFreeAndEndsWhenTheWorkGoes)
{
    // The site takes the request and never answers: the fetch waits on its 10-second time-out.
    LocalHttpServer silent(4, 20000);
    silent.setResponse({std::nullopt, {}, {}});
    const WebsiteIconNetworkPolicy::Address loopback{{127, 0, 0, 1}};
    auto validator = std::make_shared<WebsiteIconDestinationValidator>(
        [loopback](const QString&) { return std::vector<WebsiteIconNetworkPolicy::Address>{loopback}; },
        [loopback](const WebsiteIconNetworkPolicy::Address& address) { return address == loopback; });
    auto stop = std::make_shared<std::atomic_bool>(false);
    const auto transport = std::make_shared<IconWorkLocalPortTransport>(silent.port());
    const WebsiteIconFetcher fetcher(WebsiteIconFetcher::networkLoader(validator, transport, stop));
    std::atomic_int running = 0;
    auto work = std::make_unique<WebsiteIconWork>(
        store,
        [fetcher, &running](const QString& address) {
            ++running;
            auto result = fetcher.fetchIconPNG(address);
            --running;
            return result;
        },
        WebsiteIconWork::Stored(), stop);

    plain.urlString = QStringLiteral("http://plain.example");
    ASSERT_EQ(store.upsert(plain), std::nullopt);
    ASSERT_TRUE(work->fetchMissingIcons({plain.id}, false));
    ASSERT_TRUE(work->fetchDraftIcon(lostFile.id, QStringLiteral("http://lost.example")));
    ASSERT_TRUE(silent.waitForRequests(2));
    // Both fetches are blocked in the network now, and none of them on the pool the toolkit's own
    // painting splits its fills across and waits for.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);

    EXPECT_TRUE(transport->ends().isEmpty());

    // Going, the work stops its fetches and waits for them: nothing of it runs on afterwards. The
    // site still holds both requests unanswered (it lets go only when the test ends), so each fetch
    // ended because it was stopped, not at its time-out nor by the site.
    work.reset();
    EXPECT_TRUE(stop->load());
    EXPECT_EQ(running.load(), 0);
    EXPECT_EQ(transport->ends(),
              QList<std::optional<PinnedHTTPLoadError>>(2, PinnedHTTPLoadError::cancelled));
    EXPECT_TRUE(iconFiles().isEmpty());
}
