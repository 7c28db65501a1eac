#pragma once

#include "Core/UpdateAvailabilityPolicy.h"
#include "Services/VerifiedUpdateDownloader.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class AlertPresenter;
class AppSettings;
class UserDefaults;

// Looks at the release feed at most once a day and, when it names a newer build, asks the user
// whether to fetch it, be reminded later or skip that build. Every failure of the check is silent.
// Main thread.
class UpdateNotifier : public QObject {
    Q_OBJECT

public:
    static inline const QString lastCheckedKey = QStringLiteral("updateNotifier.lastCheckedAt");
    static inline const QString skippedBuildKey = QStringLiteral("updateNotifier.skippedBuild");

    using FetchDone = std::function<void(std::optional<QByteArray>)>;
    using Fetch = std::function<void(const QUrl&, QObject* context, FetchDone done)>;

    UpdateNotifier(AppSettings& settings, std::optional<QUrl> feedURL, UserDefaults& defaults,
                   qint64 currentBuild, VerifiedUpdateDownloader downloader, AlertPresenter& alerts,
                   QObject* parent = nullptr);

    // The body of a 200 answer to one limited GET of the feed (16 KiB, 2 redirects, https on the
    // feed's host), or nothing.
    static Fetch networkFetch(QList<QSslCertificate> extraAuthorities = {});
    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }

    // Runs the check when it is due; `checkFinished` follows in every case (after the notice, and
    // after a download's outcome when the user chose to download).
    void checkIfDue(const QDateTime& now);

signals:
    void checkFinished();

private:
    void received(const std::optional<QByteArray>& body, const QDateTime& now);
    void present(const LatestRelease& release);
    void report(const VerifiedUpdateDownloader::Outcome& outcome);

    AppSettings& m_settings;
    std::optional<QUrl> m_feedURL;
    UserDefaults& m_defaults;
    qint64 m_currentBuild;
    VerifiedUpdateDownloader m_downloader;
    AlertPresenter& m_alerts;
    Fetch m_fetch;
};
