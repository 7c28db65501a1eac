#pragma once

#include "Core/PinnedHTTPLoadError.h"
#include "Core/WebsiteIconNetworkPolicy.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// One HTTP exchange with an address that was checked beforehand.
struct PinnedHTTPExchange {
    QByteArray request;
    WebsiteIconNetworkPolicy::Address address;
    quint16 port = 0;
    std::optional<QString> tlsServerName; // absent: plain TCP
    double timeoutSeconds = 10;
    qint64 maximumBytes = 0;
    std::function<bool(const QByteArray&)> isComplete;
    // Set from any thread to end the exchange at once with `cancelled`.
    std::shared_ptr<const std::atomic_bool> cancelled;
};

// Sends one request to exactly the given address and port (never a name lookup, never a proxy), with
// TLS verified for the server name when one is given, and returns every byte received once
// `isComplete` accepts them or the peer ends the stream. More than `maximumBytes` gives `tooLarge`;
// a connection that fails (TLS verification included) gives `connectionFailed`; no outcome within
// the time limit gives `timedOut`; an address the socket cannot take gives `blockedDestination`.
// Blocking: callers run it on a worker thread.
class PinnedHTTPTransport {
public:
    virtual ~PinnedHTTPTransport() = default;
    virtual std::variant<QByteArray, PinnedHTTPLoadError> exchange(const PinnedHTTPExchange& exchange) = 0;
};
