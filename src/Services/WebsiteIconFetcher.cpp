/*
 * Turns a site address into a rendered icon in three stages: load the page, gather candidate
 * addresses from its text, then download candidates until one picture is large enough. The network
 * is reached through the injected m_load and the time through m_now, so the fetching logic itself
 * depends on neither. A page that cannot be loaded ends the fetch only when its destination was
 * blocked; otherwise discovery goes on with empty text.
 */
#include "Services/WebsiteIconFetcher.h"

#include "Core/WebsiteIconDiscovery.h"
#include "Core/WebsiteIconNetworkPolicy.h"
#include "Models/InterfaceText.h"
#include "Services/WebsiteIconCropProcessor.h"
#include "Services/WebsiteIconDestinationValidator.h"

#include <QBuffer>
#include <QImageReader>

QString description(WebsiteIconFetchError error, AppLanguage language)
{
    switch (error) {
    case WebsiteIconFetchError::notFound:
        return language.text(UiText::websiteIconNotFound);
    case WebsiteIconFetchError::blockedDestination:
        return language.text(UiText::websiteIconPrivateAddress);
    }
    return {};
}

namespace WebsiteIconImageInspector {

bool looksLikeSVG(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.left(1024)).toLower().contains(QLatin1String("<svg"));
}

bool mayDecode(const QByteArray& bytes, int maximumPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader keeps only a pointer to the buffer, so the buffer is declared first and outlives
    // it.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Frames of a format that only goes forward are decoded on the way to the next.
    reader.setAllocationLimit(WebsiteIconCropProcessor::frameAllocationLimitMB(maximumPixels));
    if (!reader.canRead() || reader.format().isEmpty()) {
        // No reader has measured these bytes, so passing here says nothing about their size;
        // image() checks the sides again after decoding.
        return looksLikeSVG(bytes);
    }
    return WebsiteIconCropProcessor::largestFrameIndex(reader, maximumPixels).has_value();
}

} // namespace WebsiteIconImageInspector

WebsiteIconFetcher::WebsiteIconFetcher(Load load, Clock now) : m_load(std::move(load)), m_now(std::move(now))
{}

WebsiteIconFetcher::Load
WebsiteIconFetcher::networkLoader(std::shared_ptr<const WebsiteIconDestinationValidator> validator,
                                  std::shared_ptr<PinnedHTTPTransport> transport,
                                  std::shared_ptr<const std::atomic_bool> cancelled)
{
    PinnedHTTPLoader::Configuration configuration;
    configuration.maximumBytes = kMaximumBodyBytes;
    configuration.maximumRedirects = 3;
    configuration.timeoutSeconds = 10;
    // The lambda shares ownership of the validator, which therefore lives as long as any copy of
    // the returned loader.
    configuration.resolve = [validator](const QString& address) { return validator->pinnedAddress(address); };
    configuration.transport = std::move(transport);
    configuration.cancelled = std::move(cancelled);
    return [configuration](const QString& address) { return PinnedHTTPLoader::load(address, configuration); };
}

int WebsiteIconFetcher::largestPixelSide(const QImage& image)
{
    // A null image gives 0, which image() refuses along with any other side below 1; a 48 by 128
    // picture gives 128.
    return image.isNull() ? 0 : std::max(image.width(), image.height());
}

namespace {

// The address a load ended at, as written; the one asked for when the loader names none.
QString iconFetchFinalAddress(const PinnedHTTPResult& result, const QString& asked)
{
    // The written form goes first because QUrl may rewrite a host while parsing it, and the policy
    // judges hosts as written.
    if (!result.response.address.isEmpty()) {
        return result.response.address;
    }
    return result.response.url.isEmpty() ? asked : result.response.url.toString(QUrl::FullyEncoded);
}

} // namespace

// Downloads one candidate. Any failure gives a null image, which fetchIconPNG takes as a reason to
// try the next candidate, never as the end of the fetch.
QImage WebsiteIconFetcher::image(const QString& candidate) const
{
    auto loaded = m_load(candidate);
    const auto* result = std::get_if<PinnedHTTPResult>(&loaded);
    if (!result || result->response.status < 200 || result->response.status > 299) {
        return {};
    }
    // Redirects may have ended the load somewhere else, so the final address is judged before the
    // body is looked at.
    if (WebsiteIconNetworkPolicy::rejection(iconFetchFinalAddress(*result, candidate))) {
        return {};
    }
    if (result->body.isEmpty() || result->body.size() > kMaximumBodyBytes ||
        !WebsiteIconImageInspector::mayDecode(result->body, kMaximumPixelSide)) {
        return {};
    }
    QImage image = WebsiteIconCropProcessor::decodedLargestFrame(result->body, kMaximumPixelSide);
    const int side = largestPixelSide(image);
    if (side < 1 || side > kMaximumPixelSide) {
        return {};
    }
    return image;
}

WebsiteIconFetcher::Result WebsiteIconFetcher::fetchIconPNG(const QString& siteAddress) const
{
    if (WebsiteIconNetworkPolicy::rejection(siteAddress)) {
        return WebsiteIconFetchError::blockedDestination;
    }
    // Counted from before the page load, so a slow page leaves less time for the candidates.
    const QDateTime deadline = m_now().addSecs(kDeadlineSeconds);
    QString pageAddress = siteAddress;
    QString html;
    auto page = m_load(siteAddress);
    if (const auto* error = std::get_if<PinnedHTTPLoadError>(&page)) {
        if (*error == PinnedHTTPLoadError::blockedDestination) {
            return WebsiteIconFetchError::blockedDestination;
        }
    } else {
        const auto& result = std::get<PinnedHTTPResult>(page);
        const QString ended = iconFetchFinalAddress(result, siteAddress);
        // An error status, an oversized body or a refused final address counts as having no page:
        // html stays empty and pageAddress stays the address asked for.
        if (result.response.status >= 200 && result.response.status <= 299 &&
            result.body.size() <= kMaximumBodyBytes && !WebsiteIconNetworkPolicy::rejection(ended)) {
            pageAddress = ended;
            // Invalid sequences, a character cut at the end included, read as U+FFFD.
            html = QString::fromUtf8(result.body.left(kMaximumPageTextBytes));
        }
    }
    QStringList candidates = WebsiteIconDiscovery::candidateAddresses(html, pageAddress);
    // When the page ended on another host, the addresses derived from the site as written are
    // added after the page's own, so they are tried last.
    if (WebsiteIconNetworkPolicy::writtenHost(pageAddress) !=
        WebsiteIconNetworkPolicy::writtenHost(siteAddress)) {
        candidates += WebsiteIconDiscovery::candidateAddresses(QString(), siteAddress);
    }
    // Refused candidates are dropped before the tries are counted: of 10 candidates with 3
    // refused, all 7 others may still be tried.
    QStringList allowed;
    for (const QString& candidate : candidates) {
        if (!WebsiteIconNetworkPolicy::rejection(candidate)) {
            allowed << candidate;
        }
    }
    QImage fallback;
    for (qsizetype index = 0; index < allowed.size() && index < kMaximumTries; ++index) {
        if (m_now() >= deadline) {
            break;
        }
        const QImage picture = image(allowed[index]);
        if (picture.isNull()) {
            continue;
        }
        // The first picture of at least 64 pixels wins; failing that, the first usable one, not
        // the largest. Sides of 32, 48 and 180 give the 180 picture, while 32 and 48 alone give
        // the 32 one.
        if (largestPixelSide(picture) >= kPreferredPixelSide) {
            fallback = picture;
            break;
        }
        if (fallback.isNull()) {
            fallback = picture;
        }
    }
    if (fallback.isNull()) {
        return WebsiteIconFetchError::notFound;
    }
    auto rendered =
        WebsiteIconCropProcessor::renderPNG(fallback, WebsiteIconCropMode::fit, 1, QSizeF(0, 0),
                                            WebsiteIconCropProcessor::suggestedBackgroundColor(fallback));
    if (const auto* error = std::get_if<WebsiteStoreError>(&rendered)) {
        return *error;
    }
    return std::get<QByteArray>(rendered);
}
