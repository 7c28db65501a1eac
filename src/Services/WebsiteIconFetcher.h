#pragma once

#include "Core/Clock.h"
#include "Models/StoreErrors.h"
#include "Services/PinnedHTTPLoader.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

class HostResolver;
class WebsiteIconDestinationValidator;

enum class WebsiteIconFetchError { notFound, blockedDestination };

// The message shown for a failed fetch.
QString description(WebsiteIconFetchError error, AppLanguage language = AppLanguage::japanese);

// Checks on downloaded image bytes before anything is decoded.
namespace WebsiteIconImageInspector {
bool looksLikeSVG(const QByteArray& bytes);
// Whether every frame (at most 64) declares a size of 1 to `maximumPixels` a side.
bool mayDecode(const QByteArray& bytes, int maximumPixels);
} // namespace WebsiteIconImageInspector

// Produces a registered website's icon without any outside icon service: loads the site's page,
// tries the icon addresses it announces (then the two conventional ones) through the pinned client,
// checks each picture before and after decoding and renders the first good one into the stored
// 512 by 512 PNG. Every address is put to the network policy first. At most nine downloads and a
// 25-second deadline between tries. Blocking: run it on a worker thread.
class WebsiteIconFetcher {
public:
    // Takes an address as written.
    using Load = std::function<std::variant<PinnedHTTPResult, PinnedHTTPLoadError>(const QString&)>;
    using Result = std::variant<QByteArray, WebsiteIconFetchError, WebsiteStoreError>;

    explicit WebsiteIconFetcher(Load load, Clock now = systemClock());

    // The program's loader: 2,000,000 body bytes, 3 redirects, 10 seconds per exchange, every hop
    // pinned by the validator.
    static Load networkLoader(std::shared_ptr<const WebsiteIconDestinationValidator> validator,
                              std::shared_ptr<PinnedHTTPTransport> transport,
                              std::shared_ptr<const std::atomic_bool> cancelled = {});

    // `siteAddress` as the user wrote it: every check reads the host as written, and so on for
    // each address the page and its redirects write.
    Result fetchIconPNG(const QString& siteAddress) const;

    static int largestPixelSide(const QImage& image);

    static constexpr qint64 kMaximumBodyBytes = 2'000'000;
    static constexpr qsizetype kMaximumPageTextBytes = 512'000;
    static constexpr int kMaximumTries = 8;
    static constexpr int kDeadlineSeconds = 25;
    static constexpr int kMaximumPixelSide = 4096;
    static constexpr int kPreferredPixelSide = 64;

private:
    QImage image(const QString& candidate) const;

    Load m_load;
    Clock m_now;
};
