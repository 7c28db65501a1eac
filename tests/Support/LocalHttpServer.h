#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// A small HTTP/1.1 server on 127.0.0.1 for tests that talk to a web API. It answers at most
// `maxRequests` requests and stops listening after `lifetimeMilliseconds`, so a test can never
// leave it serving. A response without a status is never sent (the client waits). Given a TLS
// configuration it speaks HTTPS; given a handler it answers each request with the handler's bytes.
class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Response {
        std::optional<int> status; // absent: never answer
        QByteArray body;
        QByteArray contentType = QByteArrayLiteral("application/json");
    };

    // The whole answer to one request (head and body); absent: never answer.
    using Handler = std::function<std::optional<QByteArray>(const Request&)>;

    explicit LocalHttpServer(int maxRequests = 4, int lifetimeMilliseconds = 20000,
                             std::optional<QSslConfiguration> tls = std::nullopt);

    QUrl baseUrl() const;
    quint16 port() const { return m_server->serverPort(); }
    void setResponse(Response response) { m_response = std::move(response); }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<Request>& requests() const { return m_requests; }
    // Runs the event loop until `count` requests arrived or the lifetime ends.
    bool waitForRequests(int count);

private:
    void accept();

    int m_maxRequests;
    std::unique_ptr<QTcpServer> m_server;
    bool m_tls;
    Handler m_handler;
    QElapsedTimer m_age;
    int m_lifetime;
    Response m_response;
    QList<Request> m_requests;
};
