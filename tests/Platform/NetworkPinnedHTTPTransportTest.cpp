#include "Platform/Linux/NetworkPinnedHTTPTransport.h"

#include "Core/HTTPResponseParser.h"
#include "Services/WebsiteIconDestinationValidator.h"
#include "Services/WebsiteIconFetcher.h"
#include "Services/WebsiteStore.h"
#include "Support/TestCertificate.h"
#include "Support/TestImages.h"

#include <QDir>
#include <QImage>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using WebsiteIconNetworkPolicy::Address;
using E = PinnedHTTPLoadError;

const Address kLoopback{{127, 0, 0, 1}};

// A server on 127.0.0.1 that hands every accepted connection to a script. It lives on the test's
// thread: the transport runs its own event loop there while it waits, which serves the server too.
class ScriptedServer {
public:
    using Script = std::function<void(QTcpSocket*)>;

    explicit ScriptedServer(Script script, QTcpServer* server = nullptr)
        : m_server(server ? server : new QTcpServer), m_script(std::move(script))
    {
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                ++connections;
                m_script(socket);
            }
        });
        m_server->listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server->serverPort(); }
    int connections = 0;

private:
    std::unique_ptr<QTcpServer> m_server;
    Script m_script;
};

// Answers each request once it is whole with the given bytes, then closes.
ScriptedServer::Script replying(QByteArray response, QByteArray* received = nullptr)
{
    return [response, received](QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
            *buffer += socket->readAll();
            if (buffer->endsWith("\r\n\r\n")) {
                if (received) {
                    *received = *buffer;
                }
                socket->write(response);
                socket->disconnectFromHost();
            }
        });
    };
}

PinnedHTTPExchange exchangeTo(quint16 port, double timeout = 5, qint64 maximumBytes = 10'000)
{
    PinnedHTTPExchange exchange;
    exchange.request = "GET / HTTP/1.1\r\nHost: icons.example.com\r\nConnection: close\r\n\r\n";
    exchange.address = kLoopback;
    exchange.port = port;
    exchange.timeoutSeconds = timeout;
    exchange.maximumBytes = maximumBytes;
    exchange.isComplete = [](const QByteArray& bytes) {
        return HTTPResponseParser::isComplete(bytes, 10'000);
    };
    return exchange;
}

TEST(NetworkPinnedHTTPTransportTest, PlainExchangesAndTheirLimits)
{
    NetworkPinnedHTTPTransport transport;
    QByteArray received;
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    ScriptedServer plain(replying(answer, &received));
    EXPECT_EQ(std::get<QByteArray>(transport.exchange(exchangeTo(plain.port()))), answer);
    EXPECT_EQ(received, exchangeTo(0).request);

    // Closed in the middle of an announced body: the bytes so far go to the parser, which refuses them.
    ScriptedServer cut(replying("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nhel"));
    const auto partial = std::get<QByteArray>(transport.exchange(exchangeTo(cut.port())));
    EXPECT_EQ(std::get<E>(HTTPResponseParser::parse(partial, 100)), E::malformedResponse);

    ScriptedServer flood(replying("HTTP/1.1 200 OK\r\n\r\n" + QByteArray(300'000, 'x')));
    EXPECT_EQ(std::get<E>(transport.exchange(exchangeTo(flood.port(), 5, 1000))), E::tooLarge);

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 closedPort = closed.serverPort();
    closed.close();
    EXPECT_EQ(std::get<E>(transport.exchange(exchangeTo(closedPort))), E::connectionFailed);
    EXPECT_EQ(std::get<E>(transport.exchange(exchangeTo(0))), E::blockedDestination);
}

TEST(NetworkPinnedHTTPTransportTest, SilentAndSlowServersTimeOutAndCallersCanCancel)
{
    NetworkPinnedHTTPTransport transport;
    ScriptedServer silent([](QTcpSocket*) {});
    EXPECT_EQ(std::get<E>(transport.exchange(exchangeTo(silent.port(), 0.3))), E::timedOut);

    // One byte of head every 20 ms never completes: the time limit covers the whole exchange.
    ScriptedServer slow([](QTcpSocket* socket) {
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("X"); });
        timer->start(20);
    });
    EXPECT_EQ(std::get<E>(transport.exchange(exchangeTo(slow.port(), 0.4))), E::timedOut);

    auto cancelled = std::make_shared<std::atomic_bool>(false);
    PinnedHTTPExchange exchange = exchangeTo(silent.port(), 30);
    exchange.cancelled = cancelled;
    QTimer::singleShot(100, [cancelled] { *cancelled = true; });
    EXPECT_EQ(std::get<E>(transport.exchange(exchange)), E::cancelled);
}

class TlsServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString whyNot;
        const auto made = TestCertificate::make("icons.example.com", "DNS:icons.example.com", &whyNot);
        if (!made) {
            GTEST_SKIP() << whyNot.toStdString();
        }
        certificate = made->certificate;
        serverConfiguration = made->serverConfiguration();
    }

    QSslServer* tlsServer(QByteArray* negotiated)
    {
        auto* server = new QSslServer;
        server->setSslConfiguration(serverConfiguration);
        QObject::connect(server, &QSslServer::startedEncryptionHandshake, [negotiated](QSslSocket* socket) {
            QObject::connect(socket, &QSslSocket::encrypted, socket,
                             [=] { *negotiated = socket->sslConfiguration().nextNegotiatedProtocol(); });
        });
        return server;
    }

    QTemporaryDir dir;
    QSslCertificate certificate;
    QSslConfiguration serverConfiguration;
};

TEST_F(TlsServerTest, CertificateMustHoldForTheServerName)
{
    QByteArray negotiated;
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    ScriptedServer server(replying(answer), tlsServer(&negotiated));
    NetworkPinnedHTTPTransport trusting({certificate});

    PinnedHTTPExchange exchange = exchangeTo(server.port());
    exchange.tlsServerName = QStringLiteral("icons.example.com");
    EXPECT_EQ(std::get<QByteArray>(trusting.exchange(exchange)), answer);
    EXPECT_EQ(negotiated, "http/1.1");

    exchange.tlsServerName = QStringLiteral("other.example.com");
    EXPECT_EQ(std::get<E>(trusting.exchange(exchange)), E::connectionFailed);

    exchange.tlsServerName = QStringLiteral("icons.example.com");
    EXPECT_EQ(std::get<E>(NetworkPinnedHTTPTransport().exchange(exchange)), E::connectionFailed);
}

// The real transport on local servers, with the default ports sent to the test's own ports.
class LocalPortTransport : public PinnedHTTPTransport {
public:
    LocalPortTransport(std::shared_ptr<PinnedHTTPTransport> inner, quint16 http, quint16 https)
        : m_inner(std::move(inner)), m_http(http), m_https(https)
    {}
    std::variant<QByteArray, PinnedHTTPLoadError> exchange(const PinnedHTTPExchange& exchange) override
    {
        PinnedHTTPExchange local = exchange;
        local.port = exchange.port == 443 ? m_https : m_http;
        addresses.push_back(exchange.address);
        serverNames.append(exchange.tlsServerName.value_or(QString()));
        return m_inner->exchange(local);
    }
    std::vector<Address> addresses;
    QStringList serverNames;

private:
    std::shared_ptr<PinnedHTTPTransport> m_inner;
    quint16 m_http;
    quint16 m_https;
};

TEST_F(TlsServerTest, FetchesAndStoresASiteIconFromLocalServers)
{
    const QByteArray pictureBytes = filledPng(128, 128, Qt::darkGreen);

    QStringList paths;
    const auto site = [&](QTcpSocket* socket) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [=, &paths] {
            *request += socket->readAll();
            if (!request->endsWith("\r\n\r\n")) {
                return;
            }
            const QByteArray path = request->split(' ').value(1);
            paths << QString::fromUtf8(path);
            QByteArray response;
            if (path == "/") {
                response = "HTTP/1.1 302 Found\r\nLocation: "
                           "https://icons.example.com/home\r\nContent-Length: 0\r\n\r\n";
            } else if (path == "/home") {
                const QByteArray html =
                    R"(<link rel="apple-touch-icon" sizes="200x200" href="http://rebind.example.com/a.png">
                    <link rel="apple-touch-icon" href="/touch.png">)";
                response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                           QByteArray::number(html.size(), 16) + "\r\n" + html + "\r\n0\r\n\r\n";
            } else if (path == "/touch.png") {
                response = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(pictureBytes.size()) +
                           "\r\n\r\n" + pictureBytes;
            } else {
                response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            }
            socket->write(response);
            socket->disconnectFromHost();
        });
    };
    QByteArray negotiated;
    ScriptedServer plain(site);
    ScriptedServer secure(site, tlsServer(&negotiated));

    // Names resolve to loopback; one name turns private after its first answer.
    int rebindLookups = 0;
    auto validator = std::make_shared<WebsiteIconDestinationValidator>(
        [&](const QString& host) -> std::vector<Address> {
            if (host == QLatin1String("rebind.example.com") && ++rebindLookups > 1) {
                return {Address{{10, 0, 0, 5}}};
            }
            return {kLoopback};
        },
        [](const Address& address) { return address == kLoopback; });
    auto transport = std::make_shared<LocalPortTransport>(
        std::make_shared<NetworkPinnedHTTPTransport>(QList<QSslCertificate>{certificate}), plain.port(),
        secure.port());
    const WebsiteIconFetcher fetcher(WebsiteIconFetcher::networkLoader(validator, transport));

    const auto result = fetcher.fetchIconPNG(QStringLiteral("http://icons.example.com/"));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(result));
    EXPECT_EQ(paths, QStringList({"/", "/home", "/a.png", "/touch.png"}));
    EXPECT_EQ(rebindLookups, 1);
    EXPECT_EQ(negotiated, "http/1.1");

    // The changed answer is checked on the next hop and never connected to.
    paths.clear();
    ASSERT_TRUE(std::holds_alternative<QByteArray>(
        fetcher.fetchIconPNG(QStringLiteral("http://icons.example.com/"))));
    EXPECT_EQ(paths, QStringList({"/", "/home", "/touch.png"}));
    EXPECT_EQ(rebindLookups, 2);
    for (const Address& address : transport->addresses) {
        EXPECT_EQ(address, kLoopback);
    }

    WebsiteStore store(dir.filePath("websites.json"));
    const auto saved = store.saveIcon(std::get<QByteArray>(result),
                                      "website-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    ASSERT_TRUE(std::holds_alternative<QString>(saved));
    const QImage stored(QDir(store.iconsDirectory()).filePath(std::get<QString>(saved)));
    EXPECT_EQ(stored.size(), QSize(512, 512));
    EXPECT_EQ(stored.pixelColor(256, 256), QColor(Qt::darkGreen));
}

// A name in other scripts goes out in its ASCII form, written either way: it is looked up, sent in
// the Host field and as the TLS server name, and the certificate is checked for it.
TEST(NetworkPinnedHTTPTransportTest, ANameInOtherScriptsGoesOutInItsAsciiForm)
{
    const QString ace = QStringLiteral("xn--wgv71a119e.jp");
    QString whyNot;
    const auto made = TestCertificate::make(ace, "DNS:" + ace, &whyNot);
    if (!made) {
        GTEST_SKIP() << whyNot.toStdString();
    }
    QByteArrayList hostFields;
    const auto site = [&hostFields](QTcpSocket* socket) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [=, &hostFields] {
            *request += socket->readAll();
            if (!request->endsWith("\r\n\r\n")) {
                return;
            }
            const qsizetype field = request->indexOf("\r\nHost: ") + 8;
            hostFields << request->mid(field, request->indexOf("\r\n", field) - field);
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            socket->disconnectFromHost();
        });
    };
    auto* tls = new QSslServer;
    tls->setSslConfiguration(made->serverConfiguration());
    ScriptedServer secure(site, tls);

    QStringList looked;
    auto validator = std::make_shared<WebsiteIconDestinationValidator>(
        [&looked](const QString& host) {
            looked << host;
            return std::vector<Address>{kLoopback};
        },
        [](const Address& address) { return address == kLoopback; });
    auto transport = std::make_shared<LocalPortTransport>(
        std::make_shared<NetworkPinnedHTTPTransport>(QList<QSslCertificate>{made->certificate}), 0,
        secure.port());
    const auto load = WebsiteIconFetcher::networkLoader(validator, transport);
    for (const QString& address : {QStringLiteral("https://日本語.jp/"), "https://" + ace + "/"}) {
        const auto result = load(address);
        ASSERT_TRUE(std::holds_alternative<PinnedHTTPResult>(result)) << address.toStdString();
        EXPECT_EQ(std::get<PinnedHTTPResult>(result).body, "ok");
    }
    EXPECT_EQ(looked, QStringList({ace, ace}));
    EXPECT_EQ(hostFields, QByteArrayList({ace.toLatin1(), ace.toLatin1()}));
    EXPECT_EQ(transport->serverNames, QStringList({ace, ace}));
}

} // namespace
