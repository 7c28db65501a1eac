/*
 * Looks for a newer release at most about once a day and offers it to the user. checkIfDue applies
 * the settings and the time limit, the fetch hands its body to received, and received passes a
 * release worth offering to present, whose answer may start a download that ends in report. The
 * steps are chained by callbacks, and checkFinished is emitted at the end of whichever path is
 * taken. The last check and the skipped build are kept in the user defaults.
 */
#include "Services/UpdateNotifier.h"

#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Models/TextTable.h"
#include "Platform/AlertPresenter.h"
#include "Platform/UserDefaults.h"
#include "Services/LimitedHTTPLoader.h"

namespace {

enum class UpdateText { available, downloadFailed, downloadFailedDetail, notOpened, notOpenedDetail };

// clang-format off
constexpr TextEntry<UpdateText> kTexts[] = {
    {UpdateText::available, "Quorlin %1 があります", "Quorlin %1 is available"},
    {UpdateText::downloadFailed, "新しい版をダウンロードできませんでした", "Couldn’t download the update"},
    {UpdateText::downloadFailedDetail,
     "インターネットの接続を確かめて、あとでもう一度お試しください。Quorlin のサイトからもダウンロードできます。",
     "Check your internet connection and try again later. You can also download it from the Quorlin website."},
    {UpdateText::notOpened, "ダウンロードしたファイルを開きませんでした", "The download was not opened"},
    {UpdateText::notOpenedDetail,
     "受け取ったファイルが Quorlin の開発元の署名ではなかったため、開かずに削除しました。"
     "配布サイトが改ざんされている可能性があります。入れ替えずに、サポートへご連絡ください。",
     "The downloaded file is not signed by the Quorlin developer, so Quorlin deleted it without opening it. "
     "The download site may have been tampered with. Please don’t install it, and contact support."},
};
// clang-format on

constexpr qint64 kSecondsBetweenChecks = 86'400;

} // namespace

UpdateNotifier::UpdateNotifier(AppSettings& settings, std::optional<QUrl> feedURL, UserDefaults& defaults,
                               qint64 currentBuild, VerifiedUpdateDownloader downloader,
                               AlertPresenter& alerts, QObject* parent)
    : QObject(parent), m_settings(settings), m_feedURL(std::move(feedURL)), m_defaults(defaults),
      m_currentBuild(currentBuild), m_downloader(std::move(downloader)), m_alerts(alerts),
      m_fetch(networkFetch())
{}

// The returned function keeps its own copy of the extra authorities, so it can outlive this call.
// Size, redirects and times are bounded, so a stalled or oversized answer cannot hold the check
// open.
UpdateNotifier::Fetch UpdateNotifier::networkFetch(QList<QSslCertificate> extraAuthorities)
{
    return [extraAuthorities](const QUrl& feed, QObject* context, FetchDone done) {
        LimitedHTTPLoader::Configuration configuration;
        configuration.maximumBytes = UpdateAvailabilityPolicy::kMaximumFeedBytes;
        configuration.maximumRedirects = 2;
        configuration.requestTimeout = 10;
        configuration.resourceTimeout = 15;
        configuration.destinationCheck = LimitedHTTPLoader::sameHTTPSHost(feed);
        configuration.extraAuthorities = extraAuthorities;
        LimitedHTTPLoader::load(feed, configuration, context, [done](LimitedHTTPLoader::Result result) {
            // The pointer is null when the result holds anything but a response, so a failed load
            // and a status such as 404 both reach the caller as no body.
            const auto* response = std::get_if<LimitedHTTPLoader::Response>(&result);
            done(response && response->status == 200 ? std::optional<QByteArray>(response->body)
                                                     : std::nullopt);
        });
    };
}

void UpdateNotifier::checkIfDue(const QDateTime& now)
{
    // Queued, so the signal comes after checkIfDue has returned, even when nothing is fetched; a
    // caller may connect to it after the call.
    const auto stop = [this] {
        QMetaObject::invokeMethod(this, &UpdateNotifier::checkFinished, Qt::QueuedConnection);
    };
    // A build of zero or less cannot be compared usefully: any release with a positive build would
    // look newer.
    if (!m_settings.updateCheckEnabled() || !m_feedURL || m_currentBuild <= 0) {
        stop();
        return;
    }
    if (const std::optional<QDateTime> last = m_defaults.dateValue(lastCheckedKey)) {
        // A date in the future (a clock set back) does not hold the check off.
        const qint64 elapsed = last->secsTo(now);
        // A check 23 hours ago gives 82,800 seconds and stops here; at exactly 86,400 the next one
        // is due.
        if (elapsed >= 0 && elapsed < kSecondsBetweenChecks) {
            stop();
            return;
        }
    }
    // The time of the request is passed along, so the day is counted from there and not from the
    // arrival of the answer.
    m_fetch(*m_feedURL, this, [this, now](std::optional<QByteArray> body) { received(body, now); });
}

void UpdateNotifier::received(const std::optional<QByteArray>& body, const QDateTime& now)
{
    // A failed fetch records nothing, so the next launch tries again.
    if (!body) {
        emit checkFinished();
        return;
    }
    // Stored before decoding, so a body that decodes to no release also counts as a check and is
    // not fetched again until the next one is due.
    m_defaults.setDate(lastCheckedKey, now);
    const std::optional<LatestRelease> release = UpdateAvailabilityPolicy::decode(*body, *m_feedURL);
    const std::optional<qint64> skipped = m_defaults.integerValue(skippedBuildKey);
    // Skipping holds for one exact build: after 120 was skipped, 121 is offered again.
    if (!release || m_currentBuild >= release->build || (skipped && *skipped == release->build)) {
        emit checkFinished();
        return;
    }
    present(*release);
}

void UpdateNotifier::present(const LatestRelease& release)
{
    const AppLanguage language = m_settings.appLanguage();
    AlertRequest notice;
    notice.style = AlertRequest::Style::warning;
    notice.title = tableText(kTexts, UpdateText::available, language, {release.version});
    const QString instruction = language.text(UiText::updateInstallInstruction);
    notice.detail = release.notes ? *release.notes + QStringLiteral("\n\n") + instruction : instruction;
    // The order fixes the answers tested below: 0 downloads, 1 puts it off, 2 skips this build.
    // Moving a button means changing those numbers.
    notice.buttons = {language.text(UiText::updateDownload), language.text(UiText::updateLater),
                      language.text(UiText::updateSkipVersion)};
    notice.activatesProgram = true;
    // Asked from the end of a download: the answer comes later, never in a wait of its own here.
    m_alerts.open(notice, this, [this, release](int answer) {
        if (answer == 0) {
            // No checkFinished yet on this path: report emits it once the download has ended.
            m_downloader.downloadAndOpen(
                release, this, [this](const VerifiedUpdateDownloader::Outcome& outcome) { report(outcome); });
            return;
        }
        if (answer == 2) {
            m_defaults.setInteger(skippedBuildKey, release.build);
        }
        // Putting it off stores nothing, so the same release is offered again at the next due
        // check.
        emit checkFinished();
    });
}

// Only a failed download and a wrong signature are shown to the user, the latter as critical;
// other results end the check without an alert.
void UpdateNotifier::report(const VerifiedUpdateDownloader::Outcome& outcome)
{
    using Result = VerifiedUpdateDownloader::Result;
    if (outcome.result == Result::failed || outcome.result == Result::signatureMismatch) {
        const AppLanguage language = m_settings.appLanguage();
        const bool failed = outcome.result == Result::failed;
        AlertRequest alert;
        alert.style = failed ? AlertRequest::Style::warning : AlertRequest::Style::critical;
        alert.title =
            tableText(kTexts, failed ? UpdateText::downloadFailed : UpdateText::notOpened, language);
        alert.detail = tableText(
            kTexts, failed ? UpdateText::downloadFailedDetail : UpdateText::notOpenedDetail, language);
        alert.buttons = {language.text(UiText::buttonOK)};
        alert.activatesProgram = true;
        // The check counts as finished only when the alert has been answered, so whoever waits for
        // the signal does not go on while it is open.
        m_alerts.open(alert, this, [this](int) { emit checkFinished(); });
        return;
    }
    emit checkFinished();
}
