/*
 * Looks up a canned reply by a key cut from the raw request bytes. The request is recorded first,
 * so failed exchanges show up in `requested()` too. One mutex guards script and record, and
 * replies are not used up: the same request can be answered again.
 */
#pragma once

#include "Platform/PinnedHTTPTransport.h"

#include <QList>
#include <QMap>

#include <mutex>

// Answers exchanges from a script keyed by the request's "Host" line and target ("example.com/a"),
// and records every exchange it was asked for. An unscripted request fails as a refused connection.
class FakePinnedHTTPTransport : public PinnedHTTPTransport {
public:
    void answer(const QString& hostAndTarget, std::variant<QByteArray, PinnedHTTPLoadError> reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies.insert(hostAndTarget, std::move(reply));
    }

    QList<PinnedHTTPExchange> exchanges() const
    {
        std::lock_guard lock(m_mutex);
        return m_exchanges;
    }

    // "host/target" of every request, in order.
    QStringList requested() const
    {
        QStringList keys;
        for (const auto& exchange : exchanges()) {
            keys << key(exchange.request);
        }
        return keys;
    }

    // Expects the Host header on the request's second line. "GET /a HTTP/1.1" gives "/a", and
    // "Host: example.com:8080" is cut after its first colon, so the port stays and the key is
    // "example.com:8080/a".
    static QString key(const QByteArray& request)
    {
        const QList<QByteArray> lines = request.split('\n');
        const QByteArray target = lines.value(0).split(' ').value(1);
        QByteArray host = lines.value(1).trimmed();
        host = host.mid(host.indexOf(':') + 1).trimmed();
        return QString::fromUtf8(host + target);
    }

    std::variant<QByteArray, PinnedHTTPLoadError> exchange(const PinnedHTTPExchange& exchange) override
    {
        std::lock_guard lock(m_mutex);
        m_exchanges << exchange;
        const auto reply = m_replies.find(key(exchange.request));
        if (reply == m_replies.end()) {
            return PinnedHTTPLoadError::connectionFailed;
        }
        // With a limit of 10, a reply of 10 bytes passes and one of 11 gives `tooLarge`; scripted
        // errors skip this check.
        if (const auto* bytes = std::get_if<QByteArray>(&*reply);
            bytes && bytes->size() > exchange.maximumBytes) {
            return PinnedHTTPLoadError::tooLarge;
        }
        return *reply;
    }

private:
    mutable std::mutex m_mutex;
    QMap<QString, std::variant<QByteArray, PinnedHTTPLoadError>> m_replies;
    QList<PinnedHTTPExchange> m_exchanges;
};
