/*
 * Picks between handing a release's address to the browser and fetching the disk image itself,
 * then writes, marks, checks and opens what was fetched. The outside actions are replaceable
 * function members, so downloadAndOpen and store keep one order of steps whichever functions are
 * plugged in. The ones from live() give no team identifier, so its downloads end at the browser.
 */
#include "Services/VerifiedUpdateDownloader.h"

#include "Platform/DataFile.h"
#include "Platform/DesktopServices.h"
#include "Services/LimitedHTTPLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/xattr.h>

namespace {

void markFetchedFrom(const QString& file, const QUrl& origin)
{
    // The desktop's convention for where a downloaded file came from.
    const QByteArray path = QFile::encodeName(file);
    // Percent-encoded, so the attribute holds plain ASCII; the size passed below leaves out the
    // terminating zero.
    const QByteArray address = origin.toEncoded();
    ::setxattr(path.constData(), "user.xdg.origin.url", address.constData(), size_t(address.size()), 0);
}

} // namespace

bool VerifiedUpdateDownloader::isTeamIdentifier(const QString& text)
{
    // The exact length comes first: an empty text would otherwise pass the loop unexamined.
    if (text.size() != 10) {
        return false;
    }
    for (const QChar c : text) {
        // Plain ranges, since QChar's own letter and digit tests also accept other scripts.
        // ABCDE12345 passes; abcde12345 fails at its first character.
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('0') && c <= QLatin1Char('9')))) {
            return false;
        }
    }
    return true;
}

std::function<void(const QUrl&, QObject*, VerifiedUpdateDownloader::DownloadDone)>
VerifiedUpdateDownloader::networkDownload(QList<QSslCertificate> extraAuthorities)
{
    return [extraAuthorities](const QUrl& url, QObject* context, DownloadDone done) {
        LimitedHTTPLoader::Configuration configuration;
        configuration.maximumBytes = kMaximumImageBytes;
        configuration.maximumRedirects = 2;
        configuration.requestTimeout = 20;
        configuration.resourceTimeout = 300;
        configuration.destinationCheck = LimitedHTTPLoader::sameHTTPSHost(url);
        configuration.extraAuthorities = extraAuthorities;
        LimitedHTTPLoader::load(url, configuration, context, [done](LimitedHTTPLoader::Result result) {
            // get_if gives null when the result holds no Response, so a failed load and a 404 both
            // reach done as nullopt. A 200 with an empty body still arrives as a value.
            const auto* response = std::get_if<LimitedHTTPLoader::Response>(&result);
            done(response && response->status == 200 ? std::optional<QByteArray>(response->body)
                                                     : std::nullopt);
        });
    };
}

VerifiedUpdateDownloader VerifiedUpdateDownloader::live(std::shared_ptr<DesktopServices> desktop)
{
    VerifiedUpdateDownloader downloader;
    downloader.download = networkDownload();
    // No developer signature exists for this program here: the browser path is the only one.
    downloader.currentTeamIdentifier = [] { return std::nullopt; };
    // Both this and openFile refuse, so even with a team supplied, store would delete the file and
    // answer signatureMismatch.
    downloader.isSigned = [](const QString&, const QString&) { return false; };
    downloader.openFile = [](const QString&) { return false; };
    downloader.openInBrowser = [desktop](const QUrl& url) {
        if (desktop) {
            desktop->openUrl(url);
        }
    };
    downloader.directory = [] { return QDir(QDir::tempPath()).filePath(QStringLiteral("Quorlin Update")); };
    downloader.markDownloaded = markFetchedFrom;
    return downloader;
}

void VerifiedUpdateDownloader::downloadAndOpen(const LatestRelease& release, QObject* context,
                                               std::function<void(Outcome)> done) const
{
    // Answers always come from the event loop, never inside this call.
    const auto answer = [context, done](Outcome outcome) {
        // Tied to context: if that is destroyed before the timer fires, done is not called.
        QTimer::singleShot(0, context, [done, outcome] { done(outcome); });
    };
    const std::optional<QString> team = currentTeamIdentifier ? currentTeamIdentifier() : std::nullopt;
    // A missing identifier and a malformed one take the same path, so store only gets a
    // well-formed team.
    if (!team || !isTeamIdentifier(*team)) {
        if (openInBrowser) {
            openInBrowser(release.downloadURL);
        }
        answer({Result::openedInBrowser, {}});
        return;
    }
    // Judged on the path alone, in any case: App.DMG followed by a query goes on, App.dmg.zip has
    // the suffix zip and fails.
    if (QFileInfo(release.downloadURL.path()).suffix().toLower() != QLatin1String("dmg") || !download) {
        answer({Result::failed, {}});
        return;
    }
    // The answer may come after this object is gone, so the callback works on its own copy.
    const VerifiedUpdateDownloader self = *this;
    download(release.downloadURL, context, [self, release, team, done](std::optional<QByteArray> image) {
        done(image ? self.store(release, *image, *team) : Outcome{Result::failed, {}});
    });
}

VerifiedUpdateDownloader::Outcome VerifiedUpdateDownloader::store(const LatestRelease& release,
                                                                  const QByteArray& image,
                                                                  const QString& team) const
{
    const QString folder = directory ? directory() : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return {Result::failed, {}};
    }
    const QString file = QDir(folder).filePath(UpdateAvailabilityPolicy::downloadFileName(release.version));
    // exists() follows links and reports a dangling one as absent, hence the separate link test.
    // remove() takes away the link itself, not its target.
    if (QFileInfo(file).isSymLink() || QFileInfo::exists(file)) {
        if (!QFile::remove(file)) {
            return {Result::failed, {}};
        }
    }
    if (!DataFile(file).write(image)) {
        return {Result::failed, {}};
    }
    // Marked before the check and the opening, so whatever opens the file can already see its
    // origin.
    if (markDownloaded) {
        markDownloaded(file, release.downloadURL);
    }
    // The check gets a path, so the image has to be on disk first. A missing check counts as a
    // failed one.
    if (!isSigned || !isSigned(file, team)) {
        QFile::remove(file);
        return {Result::signatureMismatch, {}};
    }
    return openFile && openFile(file) ? Outcome{Result::opened, file} : Outcome{Result::failed, {}};
}
