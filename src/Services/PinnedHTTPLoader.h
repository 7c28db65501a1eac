#pragma once

#include "Core/PinnedHTTPLoadError.h"
#include "Core/WebsiteIconNetworkPolicy.h"
#include "Platform/PinnedHTTPTransport.h"

#include <QByteArray>
#include <QMap>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The final answer of a pinned download: the address after redirects, the status and the header
// fields with their names as the server sent them.
struct PinnedHTTPResponse {
    QUrl url;
    QString address; // `url` as written: the host as the request or the last redirect wrote it
    int status = 0;
    QMap<QString, QString> headerFields;
};

struct PinnedHTTPResult {
    QByteArray body;
    PinnedHTTPResponse response;
};

// Downloads one resource for the icon fetcher over HTTP/1.1 without ever letting the system resolve
// a name: every hop (the first request and each redirect) is resolved through `resolve`, connected
// to exactly that address, parsed by our own bounded parser and put to the policy again. One GET
// per connection; no reuse, proxy, cache, cookies or authentication. Blocking: run it on a worker.
namespace PinnedHTTPLoader {

struct Configuration {
    qint64 maximumBytes = 2'000'000;
    int maximumRedirects = 3;
    double timeoutSeconds = 10;
    // Takes each hop's address as written.
    std::function<std::optional<WebsiteIconNetworkPolicy::Address>(const QString&)> resolve;
    std::shared_ptr<PinnedHTTPTransport> transport;
    std::shared_ptr<const std::atomic_bool> cancelled;
};

// Room for the head on top of the body limit.
constexpr qint64 kHeadAllowance = 98'304;

// `address` as written; each redirect's Location is resolved against it as written too.
std::variant<PinnedHTTPResult, PinnedHTTPLoadError> load(const QString& address,
                                                         const Configuration& configuration);
QByteArray requestBytes(const QUrl& url, const QString& host);

} // namespace PinnedHTTPLoader
