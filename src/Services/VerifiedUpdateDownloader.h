#pragma once

#include "Core/UpdateAvailabilityPolicy.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class DesktopServices;

// Fetches the disk image a release names and opens it only when it is signed by the running
// program's own developer team. This platform has no signing identity to compare with, so the live
// downloader never downloads: it hands the download address to the browser, and nothing fetched is
// ever opened or run by the program. The steps in between are kept whole (and tested) for a build
// that has one.
struct VerifiedUpdateDownloader {
    enum class Result { opened, openedInBrowser, signatureMismatch, failed };
    struct Outcome {
        Result result = Result::failed;
        QString file; // the image, for `opened`

        bool operator==(const Outcome&) const = default;
    };

    using DownloadDone = std::function<void(std::optional<QByteArray>)>;
    // The body of a 200 answer, or nothing; `done` comes later on the caller's thread, unless
    // `context` is gone by then.
    std::function<void(const QUrl&, QObject* context, DownloadDone done)> download;
    std::function<std::optional<QString>()> currentTeamIdentifier;
    std::function<bool(const QString& file, const QString& team)> isSigned;
    std::function<bool(const QString& file)> openFile;
    std::function<void(const QUrl&)> openInBrowser;
    std::function<QString()> directory;
    // Marks the file as fetched from the web (where it came from); failures are of no consequence.
    std::function<void(const QString& file, const QUrl& origin)> markDownloaded;

    static constexpr qint64 kMaximumImageBytes = 104'857'600;

    static VerifiedUpdateDownloader live(std::shared_ptr<DesktopServices> desktop);
    // One limited GET of at most 100 MiB, https on the download's own host only.
    static std::function<void(const QUrl&, QObject*, DownloadDone)>
    networkDownload(QList<QSslCertificate> extraAuthorities = {});
    // Ten characters, each an ASCII capital letter or digit.
    static bool isTeamIdentifier(const QString& text);

    void downloadAndOpen(const LatestRelease& release, QObject* context,
                         std::function<void(Outcome)> done) const;

private:
    Outcome store(const LatestRelease& release, const QByteArray& image, const QString& team) const;
};
