#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// A newer version named by the release feed.
struct LatestRelease {
    QString version;
    qint64 build = 0;
    QUrl downloadURL;
    std::optional<QString> notes;

    bool operator==(const LatestRelease&) const = default;
};

// Reads the release feed: one JSON object of at most 16,384 bytes with "version", "build",
// "download_url" and optional "notes". Anything doubtful gives nothing, so a tampered or broken
// feed never reaches the user as a notice.
namespace UpdateAvailabilityPolicy {

constexpr qint64 kMaximumFeedBytes = 16'384;
constexpr qsizetype kMaximumVersionCharacters = 20;
constexpr qsizetype kMaximumNotesCharacters = 200;

// The download must be https on the feed's own host (letter case aside).
std::optional<LatestRelease> decode(const QByteArray& body, const QUrl& feedURL);

// "CFBundleVersion" as a build number: an optional sign and decimal digits only, else 0.
qint64 buildNumber(const QString& text);

// The file the download is saved as: "Quorlin-" + the version's digits and dots + ".dmg".
QString downloadFileName(const QString& version);

} // namespace UpdateAvailabilityPolicy
