/*
 * Fetches one address by looping over hops: a pass checks cancellation, scheme and host, gets a
 * network address from the configured resolver, sends one serialized GET through the transport and
 * parses the bytes that come back. A redirect merely replaces the address text and starts the next
 * pass, so its target meets the same checks as the first address. The loop's state lives in load's
 * locals, and the first error ends it.
 */
#include "Services/PinnedHTTPLoader.h"

#include "Core/HTTPResponseParser.h"

namespace PinnedHTTPLoader {

QByteArray requestBytes(const QUrl& url, const QString& host)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    }
    QByteArray hostLine = host.contains(QLatin1Char(':')) ? '[' + host.toUtf8() + ']' : host.toUtf8();
    if (url.port() != -1) {
        hostLine += ':' + QByteArray::number(url.port());
    }
    return "GET " + target + " HTTP/1.1\r\n" + "Host: " + hostLine + "\r\n" +
           "User-Agent: Quorlin (site icon)\r\n" + "Accept: text/html,image/*;q=0.9,*/*;q=0.5\r\n" +
           "Accept-Encoding: identity\r\n" + "Connection: close\r\n\r\n";
}

std::variant<PinnedHTTPResult, PinnedHTTPLoadError> load(const QString& address,
                                                         const Configuration& configuration)
{
    QString written = address;
    int redirects = 0;
    for (;;) {
        if (configuration.cancelled && configuration.cancelled->load()) {
            return PinnedHTTPLoadError::cancelled;
        }
        const QUrl current(written);
        const QString scheme = current.scheme().toLower();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
            current.host().isEmpty()) {
            return PinnedHTTPLoadError::blockedDestination;
        }
        // A missing resolver, a refused address and a missing transport all end here, before
        // anything is sent.
        const auto pinned = configuration.resolve ? configuration.resolve(written) : std::nullopt;
        if (!pinned || !configuration.transport) {
            return PinnedHTTPLoadError::blockedDestination;
        }
        const bool https = scheme == QLatin1String("https");
        // The server knows a name in other scripts by its ASCII form, in the Host field, the TLS
        // server name and the names its certificate holds.
        const QString host = current.host(QUrl::EncodeUnicode);
        PinnedHTTPExchange exchange;
        exchange.request = requestBytes(current, host);
        exchange.address = *pinned;
        exchange.port = static_cast<quint16>(current.port(https ? 443 : 80));
        if (https) {
            exchange.tlsServerName = WebsiteIconNetworkPolicy::normalizedHost(host);
        }
        exchange.timeoutSeconds = configuration.timeoutSeconds;
        // The transport's cap covers head and body together, 2,098,304 bytes by default; the
        // parser gets the body limit alone.
        exchange.maximumBytes = configuration.maximumBytes + kHeadAllowance;
        const qint64 bodyLimit = configuration.maximumBytes;
        exchange.isComplete = [bodyLimit](const QByteArray& bytes) {
            return HTTPResponseParser::isComplete(bytes, bodyLimit);
        };
        exchange.cancelled = configuration.cancelled;

        auto received = configuration.transport->exchange(exchange);
        if (const auto* error = std::get_if<PinnedHTTPLoadError>(&received)) {
            return *error;
        }
        auto parsed = HTTPResponseParser::parse(std::get<QByteArray>(received), bodyLimit);
        if (const auto* error = std::get_if<PinnedHTTPLoadError>(&parsed)) {
            return *error;
        }
        auto& response = std::get<HTTPResponseParser::Response>(parsed);
        const bool redirect = response.status == 301 || response.status == 302 || response.status == 303 ||
                              response.status == 307 || response.status == 308;
        // A redirect status without a Location field falls through and is returned as the final
        // answer.
        if (redirect && response.headers.contains(QStringLiteral("location"))) {
            // With the default of 3, three redirects are followed and the fourth fails, since 3 +
            // 1 > 3.
            if (redirects + 1 > configuration.maximumRedirects) {
                return PinnedHTTPLoadError::tooManyRedirects;
            }
            const QString location = response.headers.value(QStringLiteral("location"));
            if (!QUrl(location).isValid()) {
                return PinnedHTTPLoadError::tooManyRedirects;
            }
            written = WebsiteIconNetworkPolicy::resolvedAddress(written, location);
            ++redirects;
            continue;
        }
        return PinnedHTTPResult{response.body, {current, written, response.status, response.originalHeaders}};
    }
}

} // namespace PinnedHTTPLoader
