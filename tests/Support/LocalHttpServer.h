#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>

// A small HTTP/1.1 server on 127.0.0.1 for tests that talk to a web API. It answers at most
// `maxRequests` requests and stops listening after `lifetimeMilliseconds`, so a test can never
// leave it serving. A response without a status is never sent (the client waits).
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

    explicit LocalHttpServer(int maxRequests = 4, int lifetimeMilliseconds = 20000);

    QUrl baseUrl() const;
    void setResponse(Response response) { m_response = std::move(response); }
    const QList<Request>& requests() const { return m_requests; }
    // Runs the event loop until `count` requests arrived or the lifetime ends.
    bool waitForRequests(int count);

private:
    void accept();

    int m_maxRequests;
    QTcpServer m_server;
    QElapsedTimer m_age;
    int m_lifetime;
    Response m_response;
    QList<Request> m_requests;
};
