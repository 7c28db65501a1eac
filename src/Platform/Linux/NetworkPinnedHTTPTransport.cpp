/*
 * Runs one request and its answer over a fresh socket and blocks until there is an outcome. The
 * socket's signals, the deadline and the cancellation poll all report through `finish`, which
 * keeps the first result and quits a local event loop. The request goes out once the connection,
 * or for TLS the handshake, is complete. Bytes then gather in one buffer until the caller's test
 * calls them complete, the size limit is passed or the peer closes.
 */
#include "Platform/Linux/NetworkPinnedHTTPTransport.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <optional>

namespace {

constexpr qint64 kReadPieceBytes = 65'536;

std::optional<QHostAddress> hostAddress(const WebsiteIconNetworkPolicy::Address& address)
{
    if (address.bytes.size() == 4) {
        const auto& b = address.bytes;
        // The first byte is the highest: 10, 0, 0, 1 gives 0x0A000001. Each is widened before the
        // shift, because 128 or more shifted by 24 would not fit a signed int.
        return QHostAddress(quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]));
    }
    if (address.bytes.size() == 16) {
        Q_IPV6ADDR raw;
        std::copy(address.bytes.begin(), address.bytes.end(), raw.c);
        return QHostAddress(raw);
    }
    return std::nullopt;
}

} // namespace

NetworkPinnedHTTPTransport::NetworkPinnedHTTPTransport(QList<QSslCertificate> extraAuthorities)
    : m_extraAuthorities(std::move(extraAuthorities))
{}

std::variant<QByteArray, PinnedHTTPLoadError>
NetworkPinnedHTTPTransport::exchange(const PinnedHTTPExchange& exchange)
{
    const auto address = hostAddress(exchange.address);
    if (!address || address->isNull() || exchange.port == 0) {
        return PinnedHTTPLoadError::blockedDestination;
    }
    if (exchange.cancelled && exchange.cancelled->load()) {
        return PinnedHTTPLoadError::cancelled;
    }

    QSslSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    const bool tls = exchange.tlsServerName.has_value();
    if (tls) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_extraAuthorities.isEmpty()) {
            configuration.addCaCertificates(m_extraAuthorities);
        }
        socket.setSslConfiguration(configuration);
    }

    QEventLoop loop;
    QByteArray buffer;
    bool requestSent = false;
    std::optional<std::variant<QByteArray, PinnedHTTPLoadError>> outcome;
    const auto finish = [&](std::variant<QByteArray, PinnedHTTPLoadError> result) {
        if (!outcome) {
            outcome = std::move(result);
            loop.quit();
        }
    };
    const auto readAvailable = [&] {
        // The limit is tested after each piece and before completeness, so an overlong answer
        // fails even if complete. With a limit of 100,000, a second full piece makes 131,072 and
        // ends in `tooLarge`; the buffer overshoots by one piece at most.
        while (!outcome && socket.bytesAvailable() > 0) {
            buffer += socket.read(kReadPieceBytes);
            if (buffer.size() > exchange.maximumBytes) {
                finish(PinnedHTTPLoadError::tooLarge);
                return;
            }
            if (exchange.isComplete && exchange.isComplete(buffer)) {
                finish(buffer);
                return;
            }
        }
    };
    const auto send = [&] {
        requestSent = true;
        socket.write(exchange.request);
    };

    // Over TLS, `connected` comes before the handshake, so the request waits for `encrypted`.
    QObject::connect(&socket, tls ? &QSslSocket::encrypted : &QSslSocket::connected, &loop, send);
    QObject::connect(&socket, &QSslSocket::readyRead, &loop, readAvailable);
    QObject::connect(&socket, &QSslSocket::disconnected, &loop, [&] {
        // Takes in bytes still waiting before the close is judged. If they settle the outcome, the
        // `finish` below does nothing; otherwise a close after the request marks the end of the
        // answer, even an empty one.
        readAvailable();
        finish(requestSent ? std::variant<QByteArray, PinnedHTTPLoadError>(buffer)
                           : PinnedHTTPLoadError::connectionFailed);
    });
    QObject::connect(&socket, &QSslSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError && requestSent) {
            readAvailable();
            finish(buffer);
        } else {
            finish(PinnedHTTPLoadError::connectionFailed);
        }
    });
    // A certificate that does not hold for the server name ends the exchange; it is never ignored.
    QObject::connect(&socket, &QSslSocket::sslErrors, &loop,
                     [&](const QList<QSslError>&) { finish(PinnedHTTPLoadError::connectionFailed); });

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { finish(PinnedHTTPLoadError::timedOut); });
    // One deadline covers connecting, handshake and answer: 2.5 seconds become 2500 ms, and a
    // negative value counts as 0.
    deadline.start(static_cast<int>(std::max(0.0, exchange.timeoutSeconds) * 1000));

    QTimer cancellation;
    if (exchange.cancelled) {
        QObject::connect(&cancellation, &QTimer::timeout, &loop, [&] {
            if (exchange.cancelled->load()) {
                finish(PinnedHTTPLoadError::cancelled);
            }
        });
        // The flag sends no signal, so it is polled every 20 ms.
        cancellation.start(20);
    }

    if (tls) {
        socket.connectToHostEncrypted(address->toString(), exchange.port, *exchange.tlsServerName);
    } else {
        socket.connectToHost(*address, exchange.port);
    }
    // A result may already have come while connecting. Quitting a loop that does not run yet has
    // no effect, so entering it then would wait with nothing left to end it.
    if (!outcome) {
        loop.exec();
    }
    // `abort` can emit `disconnected`, so the handlers are detached first.
    QObject::disconnect(&socket, nullptr, &loop, nullptr);
    socket.abort();
    return *outcome;
}
