/*
 * Exercises the update check from feed to notice to download, first with fakes and then over HTTPS
 * against a local server. runCheck drives one check and spins the event loop until the notifier
 * reports that it is done. NotifierFixture holds the settings, defaults, alerts and desktop that
 * its notifiers share, so a test can run several checks against the same remembered state.
 * DownloaderFixture does the like for the downloader, with its steps replaced by closures whose
 * results the test sets. Those closures keep a pointer to their fixture, so a fixture has to
 * outlive what it makes.
 */
#include "Services/UpdateNotifier.h"

#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Support/FakeAlertPresenter.h"
#include "Support/FakeDesktopServices.h"
#include "Support/FakeUserDefaults.h"
#include "Support/LocalHttpServer.h"
#include "Support/TestCertificate.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Outcome = VerifiedUpdateDownloader::Outcome;
using DownloadResult = VerifiedUpdateDownloader::Result;

// The time is passed in to each check, so the limit of one a day can be tested to the second
// without waiting.
const QDateTime kCheckNow = QDateTime::fromString("2026-03-01T12:00:00Z", Qt::ISODate);
const QUrl kFeed("https://updates.example.com/feed.json");

// The notes are spliced in as raw JSON, so a caller passes either null or a string that brings its
// own quotes. The build must be the first arg() call, because each call replaces the
// lowest-numbered marker still left.
QByteArray feedBody(qint64 build, const char* notes = "null")
{
    return QStringLiteral(
               R"({"version": "2.1.0", "build": %1, "download_url": "https://updates.example.com/Quorlin.dmg", "notes": %2})")
        .arg(build)
        .arg(QString::fromUtf8(notes))
        .toUtf8();
}

// Runs the event loop until the notifier says it is done.
void runCheck(UpdateNotifier& notifier, const QDateTime& now = kCheckNow)
{
    // The spy has to exist before the check starts, and its count is looked at before waiting: a
    // check that ends inside checkIfDue has already sent its signal, and wait() only sees signals
    // sent while it runs.
    QSignalSpy finished(&notifier, &UpdateNotifier::checkFinished);
    notifier.checkIfDue(now);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20'000));
}

struct NotifierFixture {
    FakeUserDefaults defaults;
    // Built from defaults, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    AppSettings settings{defaults};
    FakeAlertPresenter alerts;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    QList<QUrl> fetched;
    // What the fake fetch answers, read when the answer is delivered, so a test can change it
    // between checks. Nullopt stands for a failed fetch. The default build 60 is newer than the 52
    // that notifier() takes as the running one.
    std::optional<QByteArray> feed = feedBody(60);

    std::unique_ptr<UpdateNotifier> notifier(std::optional<QUrl> url = kFeed, qint64 build = 52,
                                             VerifiedUpdateDownloader downloader = {})
    {
        // An empty openInBrowser is taken to mean that the caller passed no downloader. A test
        // that passes its own has to set that member, or the whole downloader is replaced here.
        if (!downloader.openInBrowser) {
            downloader = VerifiedUpdateDownloader::live(desktop);
        }
        auto made = std::make_unique<UpdateNotifier>(settings, url, defaults, build, downloader, alerts);
        made->setFetch([this](const QUrl& address, QObject* context, UpdateNotifier::FetchDone done) {
            fetched.append(address);
            // Answers from the event loop and not inside the call, as a network reply would. With
            // context as the receiver, the answer is dropped if context is destroyed first.
            QTimer::singleShot(0, context, [this, done] { done(feed); });
        });
        return made;
    }
};

// The cases sit on both sides of the limit: 86,400 seconds ago is due, 86,399 is not. A last check
// that lies in the future is due as well, so a clock that was set back does not hold up the
// checks.
TEST(UpdateNotifierTest, ChecksAtMostOnceADay)
{
    struct Case {
        const char* name;
        // Nullopt leaves the key unset, and a negative number puts the last check after kCheckNow:
        // -60 gives 12:01:00.
        std::optional<qint64> lastCheckedSecondsAgo;
        bool fetches;
    };
    const Case cases[] = {
        {"never checked", std::nullopt, true},
        {"exactly a day ago", 86'400, true},
        {"a second short of a day", 86'399, false},
        {"a minute in the future", -60, true},
    };
    for (const Case& c : cases) {
        NotifierFixture fixture;
        fixture.feed = std::nullopt; // a failed fetch records nothing
        if (c.lastCheckedSecondsAgo) {
            fixture.defaults.setDate(UpdateNotifier::lastCheckedKey,
                                     kCheckNow.addSecs(-*c.lastCheckedSecondsAgo));
        }
        // Compared as a raw value, so that the case without a last check also shows that the
        // failed fetch did not create the key.
        const QVariant before = fixture.defaults.object(UpdateNotifier::lastCheckedKey);
        runCheck(*fixture.notifier());
        EXPECT_EQ(fixture.fetched.size(), c.fetches ? 1 : 0) << c.name;
        EXPECT_EQ(fixture.defaults.object(UpdateNotifier::lastCheckedKey), before) << c.name;
    }

    // Switched off, no feed address, or an unusable build number: nothing is fetched.
    NotifierFixture off;
    // Neither fixture below has a recorded check, so the daily limit cannot be what holds the
    // fetch back.
    off.settings.setUpdateCheckEnabled(false);
    runCheck(*off.notifier());
    runCheck(*off.notifier(kFeed, 52));
    NotifierFixture unconfigured;
    runCheck(*unconfigured.notifier(std::nullopt));
    runCheck(*unconfigured.notifier(kFeed, UpdateAvailabilityPolicy::buildNumber("1.2")));
    EXPECT_TRUE(off.fetched.isEmpty());
    EXPECT_TRUE(unconfigured.fetched.isEmpty());
}

// One fixture serves the whole test, so the skipped build and the shown alerts carry over from
// step to step. The last check is removed before every run, because the one recorded at kCheckNow
// would make the next run not due.
TEST(UpdateNotifierTest, NoticeForANewerBuildOnly)
{
    NotifierFixture fixture;
    // The running build is 52, so this covers an equal build and an older one.
    for (const qint64 build : {52, 40}) {
        fixture.feed = feedBody(build);
        fixture.defaults.removeObject(UpdateNotifier::lastCheckedKey);
        runCheck(*fixture.notifier());
    }
    fixture.defaults.removeObject(UpdateNotifier::lastCheckedKey);
    // Build 60 alone would be new enough, but the version is empty and there is no download
    // address.
    fixture.feed = "{\"version\": \"\", \"build\": 60}";
    runCheck(*fixture.notifier());
    EXPECT_TRUE(fixture.alerts.shown.isEmpty());
    // A fetched feed counts as a check even when it is refused.
    EXPECT_EQ(fixture.defaults.dateValue(UpdateNotifier::lastCheckedKey), kCheckNow);

    fixture.defaults.removeObject(UpdateNotifier::lastCheckedKey);
    fixture.feed = feedBody(60, "\"  Faster search.  \"");
    fixture.alerts.answer = 1; // later
    runCheck(*fixture.notifier());
    ASSERT_EQ(fixture.alerts.shown.size(), 1);
    const AlertRequest notice = fixture.alerts.shown.first();
    EXPECT_EQ(notice.title, "Quorlin 2.1.0 があります");
    EXPECT_EQ(notice.detail, "Faster search.\n\n" +
                                 AppLanguage(AppLanguage::japanese).text(UiText::updateInstallInstruction));
    // The order matters, because the answers are indexes into this list: 0 downloads, 1 puts it
    // off and 2 skips the build. Answer 1 therefore leaves no skipped build behind.
    EXPECT_EQ(notice.buttons, QStringList({"ダウンロード", "あとで", "この版はスキップ"}));
    EXPECT_FALSE(fixture.defaults.contains(UpdateNotifier::skippedBuildKey));

    // Build 60 is offered again, since putting it off recorded nothing that would hold it back.
    // Only the language and the answer differ.
    fixture.settings.setAppLanguage(AppLanguage::english);
    fixture.defaults.removeObject(UpdateNotifier::lastCheckedKey);
    fixture.alerts.answer = 2; // skip this version
    runCheck(*fixture.notifier());
    EXPECT_EQ(fixture.alerts.shown.last().title, "Quorlin 2.1.0 is available");
    EXPECT_EQ(fixture.defaults.integerValue(UpdateNotifier::skippedBuildKey), 60);

    // The skipped build stays quiet; a later one speaks again.
    fixture.defaults.removeObject(UpdateNotifier::lastCheckedKey);
    runCheck(*fixture.notifier());
    EXPECT_EQ(fixture.alerts.shown.size(), 2);
    fixture.defaults.removeObject(UpdateNotifier::lastCheckedKey);
    // 61 is above the skipped 60, so the number of alerts goes from 2 to 3.
    fixture.feed = feedBody(61);
    runCheck(*fixture.notifier());
    EXPECT_EQ(fixture.alerts.shown.size(), 3);
}

TEST(UpdateNotifierTest, DownloadingOpensTheReleasePageInTheBrowser)
{
    NotifierFixture fixture;
    // 0 is the download button. The fixture supplies the live downloader over the fake desktop, so
    // the feed's download address ends up in its list of opened addresses.
    fixture.alerts.answer = 0;
    runCheck(*fixture.notifier());
    EXPECT_EQ(fixture.desktop->opened, QList<QUrl>{QUrl("https://updates.example.com/Quorlin.dmg")});
    EXPECT_EQ(fixture.alerts.shown.size(), 1); // no outcome alert for the browser

    // Where a download can be verified, its failures are told.
    for (const auto& [result, style, title] :
         {std::tuple{DownloadResult::failed, AlertRequest::Style::warning,
                     "新しい版をダウンロードできませんでした"},
          std::tuple{DownloadResult::signatureMismatch, AlertRequest::Style::critical,
                     "ダウンロードしたファイルを開きませんでした"}}) {
        VerifiedUpdateDownloader downloader;
        // Does nothing, but has to be set: without it notifier() would put the live downloader in
        // place of this one.
        downloader.openInBrowser = [](const QUrl&) {};
        // A well-formed team identifier is what makes the downloader fetch and verify the image
        // instead of turning to the browser.
        downloader.currentTeamIdentifier = [] { return QStringLiteral("ABCDE12345"); };
        // The init-capture makes a copy, since before C++20 a structured binding cannot be
        // captured by its plain name. The inner lambda copies again, because it runs after this
        // call has returned.
        downloader.download = [result = result](const QUrl&, QObject* context,
                                                VerifiedUpdateDownloader::DownloadDone done) {
            QTimer::singleShot(0, context, [=] {
                done(result == DownloadResult::failed ? std::nullopt : std::optional<QByteArray>("image"));
            });
        };
        QTemporaryDir folder;
        downloader.directory = [&folder] { return folder.path(); };
        downloader.isSigned = [](const QString&, const QString&) { return false; };
        fixture.defaults.removeObject(UpdateNotifier::lastCheckedKey);
        // The answer is still 0, so each round presses the download button and then gets a second
        // alert about the failure. That one is read as the last alert, so checkFinished has to
        // come after the outcome was told.
        runCheck(*fixture.notifier(kFeed, 52, downloader));
        EXPECT_EQ(fixture.alerts.shown.last().style, style);
        EXPECT_EQ(fixture.alerts.shown.last().title, title);
        EXPECT_EQ(fixture.alerts.shown.last().buttons, QStringList{"OK"});
    }
}

// Stands in for the network, the signature check and the opening of files. The chosen results are
// read when a step runs, so a test can change them between two runs of the same fixture.
struct DownloaderFixture {
    QTemporaryDir folder;
    QList<QUrl> requested;
    std::optional<QByteArray> image = QByteArray("disk image");
    bool signedByTeam = true;
    bool opens = true;
    QStringList checkedFiles;
    QList<QUrl> browser;

    VerifiedUpdateDownloader downloader(std::optional<QString> team = QStringLiteral("ABCDE12345"))
    {
        VerifiedUpdateDownloader d;
        d.currentTeamIdentifier = [team] { return team; };
        d.download = [this](const QUrl& url, QObject* context, VerifiedUpdateDownloader::DownloadDone done) {
            requested.append(url);
            QTimer::singleShot(0, context, [this, done] { done(image); });
        };
        // Records the bytes on disk at the moment of the check, which shows that the new image was
        // already written when its signature was asked for.
        d.isSigned = [this](const QString& file, const QString& teamId) {
            checkedFiles.append(QFileInfo(file).fileName() + ":" + teamId + ":" +
                                QString::fromUtf8(readAll(file)));
            return signedByTeam;
        };
        d.openFile = [this](const QString&) { return opens; };
        d.openInBrowser = [this](const QUrl& url) { browser.append(url); };
        d.directory = [this] { return folder.filePath("Quorlin Update"); };
        return d;
    }

    static QByteArray readAll(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Turns the callback into a return value by running a local event loop until the answer
    // arrives.
    Outcome run(const VerifiedUpdateDownloader& d, const QString& version, const QString& url)
    {
        QObject context;
        QEventLoop loop;
        // Returned as it is when no answer comes in time; its text tells a missing answer from a
        // real failure.
        Outcome outcome{DownloadResult::failed, "not answered"};
        d.downloadAndOpen({version, 60, QUrl(url), std::nullopt}, &context, [&](const Outcome& o) {
            outcome = o;
            loop.quit();
        });
        // The timer is bound to loop, so it goes away with it when the answer comes first.
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        loop.exec();
        return outcome;
    }
};

// No identifier, one of nine characters and one in lower case all count as having no team. The
// address ends in .zip, which the next test shows to be refused for a verified download, so that
// rule does not apply to the browser.
TEST(VerifiedUpdateDownloaderTest, WithoutATeamTheBrowserOpensTheAddress)
{
    for (const std::optional<QString>& team : {std::optional<QString>(), std::optional<QString>("ABCDE1234"),
                                               std::optional<QString>("abcde12345")}) {
        DownloaderFixture fixture;
        const Outcome outcome = fixture.run(fixture.downloader(team), "2.1.0", "https://u.example.com/q.zip");
        EXPECT_EQ(outcome, (Outcome{DownloadResult::openedInBrowser, {}}));
        EXPECT_EQ(fixture.browser, QList<QUrl>{QUrl("https://u.example.com/q.zip")});
        EXPECT_TRUE(fixture.requested.isEmpty());
    }
}

TEST(VerifiedUpdateDownloaderTest, OpensOnlyAnImageSignedByTheTeam)
{
    DownloaderFixture fixture;
    // An address that does not end in .dmg fails before anything is requested.
    for (const char* url : {"https://u.example.com/q.zip", "https://u.example.com/q"}) {
        EXPECT_EQ(fixture.run(fixture.downloader(), "2.1.0", url).result, DownloadResult::failed) << url;
    }
    EXPECT_TRUE(fixture.requested.isEmpty());

    // An earlier image of the same name is replaced; the signed one is opened and kept.
    const QString expected = fixture.folder.filePath("Quorlin Update/Quorlin-2.1.0.dmg");
    QDir().mkpath(fixture.folder.filePath("Quorlin Update"));
    QFile old(expected);
    // The old bytes differ from the fake image, so the entry in checkedFiles below proves that
    // they were replaced before the signature check.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    // The file name keeps only 2.1.0 of the version, and the ending .DMG is accepted in capitals
    // too.
    EXPECT_EQ(fixture.run(fixture.downloader(), "2.1.0 (beta)", "https://u.example.com/Q.DMG"),
              (Outcome{DownloadResult::opened, expected}));
    EXPECT_EQ(fixture.checkedFiles, QStringList{"Quorlin-2.1.0.dmg:ABCDE12345:disk image"});
    EXPECT_TRUE(QFile::exists(expected));

    // The version beta has no number to keep, so the file is named update instead. A signed image
    // that does not open is a failure, yet it stays on disk.
    fixture.opens = false;
    EXPECT_EQ(fixture.run(fixture.downloader(), "beta", "https://u.example.com/q.dmg").result,
              DownloadResult::failed);
    EXPECT_TRUE(QFile::exists(fixture.folder.filePath("Quorlin Update/Quorlin-update.dmg")));

    // Opening would still fail too, but the signature is checked first, so the result is the
    // mismatch. The refused image is deleted.
    fixture.signedByTeam = false;
    EXPECT_EQ(fixture.run(fixture.downloader(), "2.2", "https://u.example.com/q.dmg").result,
              DownloadResult::signatureMismatch);
    EXPECT_FALSE(QFile::exists(fixture.folder.filePath("Quorlin Update/Quorlin-2.2.dmg")));

    // The signature would still be refused, but without an image there is nothing to check, so the
    // result is a plain failure.
    fixture.image = std::nullopt;
    EXPECT_EQ(fixture.run(fixture.downloader(), "2.3", "https://u.example.com/q.dmg").result,
              DownloadResult::failed);
}

// The feed and the image over HTTPS from a local server only this test trusts.
TEST(UpdateCheckNetworkTest, FeedAndImageAreFetchedOnlyFromTheirOwnHostWithStatus200)
{
    QString whyNot;
    // Both names are in the certificate, so the redirect to localhost below differs from the
    // feed's address in its host and not in whether the certificate fits.
    const auto certificate = TestCertificate::make("127.0.0.1", "IP:127.0.0.1,DNS:localhost", &whyNot);
    if (!certificate) {
        GTEST_SKIP() << whyNot.toStdString();
    }
    LocalHttpServer server(20, 20000, certificate->serverConfiguration());
    const QByteArray port = QByteArray::number(server.port());
    server.setHandler([&](const LocalHttpServer::Request& request) -> std::optional<QByteArray> {
        // The extra headers are spliced in between two others, so each one passed has to end in
        // its own line break.
        const auto answer = [](int status, const QByteArray& body, const QByteArray& headers = {}) {
            return "HTTP/1.1 " + QByteArray::number(status) +
                   " X\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers +
                   "Connection: close\r\n\r\n" + body;
        };
        if (request.path == "/feed.json") {
            return answer(200, "{\"version\":\"2.1.0\",\"build\":60,\"download_url\":\"https://127.0.0.1:" +
                                   port + "/Quorlin.dmg\"}");
        }
        if (request.path == "/moved.json") {
            // Following this would reach a valid feed with a newer build, so a check that accepted
            // the other host would show a notice.
            return answer(302, {}, "Location: https://localhost:" + port + "/feed.json\r\n");
        }
        if (request.path == "/Quorlin.dmg") {
            return answer(200, "image bytes");
        }
        if (request.path == "/plain.dmg") {
            return answer(302, {}, "Location: http://127.0.0.1:" + port + "/Quorlin.dmg\r\n");
        }
        // The body is a well-formed feed with build 99: a client that ignored the status would
        // show a notice for it, or return it as an image.
        return answer(404, "{\"version\":\"9\",\"build\":99,\"download_url\":\"https://127.0.0.1/q.dmg\"}");
    });
    const QUrl base = server.baseUrl();

    // Both count as failed fetches and leave no last check, unlike a feed that arrives and is then
    // refused.
    for (const char* path : {"/moved.json", "/missing.json"}) {
        NotifierFixture fixture;
        auto notifier = fixture.notifier(base.resolved(QUrl(path)));
        notifier->setFetch(UpdateNotifier::networkFetch({certificate->certificate}));
        runCheck(*notifier);
        EXPECT_FALSE(fixture.defaults.contains(UpdateNotifier::lastCheckedKey)) << path;
        EXPECT_TRUE(fixture.alerts.shown.isEmpty()) << path;
    }
    NotifierFixture fixture;
    auto notifier = fixture.notifier(base.resolved(QUrl("/feed.json")));
    notifier->setFetch(UpdateNotifier::networkFetch({certificate->certificate}));
    // Puts the update off, so this check ends at the notice and starts no download.
    fixture.alerts.answer = 1;
    runCheck(*notifier);
    EXPECT_EQ(fixture.defaults.dateValue(UpdateNotifier::lastCheckedKey), kCheckNow);
    ASSERT_EQ(fixture.alerts.shown.size(), 1);

    const auto download = VerifiedUpdateDownloader::networkDownload({certificate->certificate});
    // The answer has to arrive through the event loop: a quit before exec() has no effect, and
    // nothing else ends this wait.
    const auto fetch = [&](const char* path) {
        QObject context;
        QEventLoop loop;
        std::optional<QByteArray> body = "not answered";
        download(base.resolved(QUrl(path)), &context, [&](std::optional<QByteArray> b) {
            body = b;
            loop.quit();
        });
        loop.exec();
        return body;
    };
    EXPECT_EQ(fetch("/Quorlin.dmg"), QByteArray("image bytes"));
    EXPECT_EQ(fetch("/plain.dmg"), std::nullopt);
    EXPECT_EQ(fetch("/missing.dmg"), std::nullopt);
}

} // namespace
