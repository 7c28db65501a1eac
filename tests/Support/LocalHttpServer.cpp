/*
 * Gathers each connection's bytes until a request is whole, records it, then answers from the
 * handler or else from the fixed response. This all runs in slots on the event loop, so nothing is
 * accepted or answered while a test blocks that loop; waitForRequests() keeps it turning.
 */
#include "Support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

LocalHttpServer::LocalHttpServer(int maxRequests, int lifetimeMilliseconds,
                                 std::optional<QSslConfiguration> tls)
    : m_maxRequests(maxRequests), m_server(tls ? new QSslServer : new QTcpServer), m_tls(tls.has_value()),
      m_lifetime(lifetimeMilliseconds)
{
    // The cast holds because the initializer list creates a QSslServer under this same condition.
    if (tls) {
        static_cast<QSslServer*>(m_server.get())->setSslConfiguration(*tls);
    }
    // Port 0 lets the system pick a free port, which baseUrl() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    m_age.start();
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::accept);
    // Closing ends listening only; connections already accepted can still be answered.
    QTimer::singleShot(lifetimeMilliseconds, this, [this] { m_server->close(); });
}

QUrl LocalHttpServer::baseUrl() const
{
    return QUrl(
        QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(m_server->serverPort()));
}

void LocalHttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // One buffer per connection, kept alive by the lambda, since a request may arrive over
        // several reads.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0) {
                return;
            }
            Request request;
            // Splitting at the line feed leaves a carriage return on each line, which trimmed()
            // removes.
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0) {
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                           lines.at(i).mid(colon + 1).trimmed());
                }
            }
            // Without a content-length header this is 0 and the body is empty. With the header end
            // at 50 and a length of 10, the request is whole at 64 bytes; at 60, 6 is less than 10
            // and it waits.
            const qsizetype length = request.headers.value("content-length").toLongLong();
            if (buffer->size() - headerEnd - 4 < length) {
                return;
            }
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            // A request over the limit is dropped unrecorded, so requests() never outgrows
            // m_maxRequests.
            if (m_requests.size() >= m_maxRequests) {
                socket->abort();
                return;
            }
            m_requests.append(request);
            // A handler replaces the fixed response entirely; when it returns nothing, the
            // connection stays open unanswered.
            if (m_handler) {
                if (const std::optional<QByteArray> answer = m_handler(request)) {
                    socket->write(*answer);
                    socket->disconnectFromHost();
                }
                return;
            }
            if (!m_response.status) {
                return;
            }
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(*m_response.status) + " Answer\r\n";
            reply += "Content-Type: " + m_response.contentType + "\r\n";
            reply += "Content-Length: " + QByteArray::number(m_response.body.size()) + "\r\n";
            reply += "Connection: close\r\n\r\n" + m_response.body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }
}

bool LocalHttpServer::waitForRequests(int count)
{
    // Time counts from construction, not from this call: 5000 ms into a lifetime of 20000, 15000
    // remain. The floor of 0 matters because a negative value can mean a deadline that never
    // expires.
    const QDeadlineTimer deadline(qMax<qint64>(0, m_lifetime - m_age.elapsed()));
    while (m_requests.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return m_requests.size() >= count;
}
