/*
 * Runs one GET as a chain of hops inside a single heap object, which a zero timer starts and which
 * deletes itself after reporting. Each hop passes the address check, is sent, and then feeds its
 * headers and body back through signals; a redirect drops the current reply and sends the next hop
 * with an empty buffer. Two timers run beside this: the idle one restarts whenever data arrives,
 * the total one spans all hops. Success and failure both end in `finish`, which sets `m_finished`
 * and hands over the result.
 */
#include "Services/LimitedHTTPLoader.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>

namespace LimitedHTTPLoader {
namespace {

// Hands out nothing and takes nothing: a cookie set on one hop must never ride along on the next.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

bool isRedirect(int status)
{
    // Other 3xx codes, such as 304, are not followed and reach the caller as plain responses.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

// Bytes the network layer may hold for us between two reads.
constexpr qint64 kReadBufferBytes = 1 << 20;

// One request and its hops. Owned by the caller's context: when that goes, the transfer goes too.
class RequestState : public QObject {
public:
    RequestState(Configuration configuration, std::function<void(Result)> done, QObject* context)
        : QObject(context), m_configuration(std::move(configuration)), m_done(std::move(done)),
          m_network(new QNetworkAccessManager(this))
    {
        m_network->setCookieJar(new NoCookies(m_network));
        m_network->setCache(nullptr);
        m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m_idle.setSingleShot(true);
        m_idle.setInterval(milliseconds(m_configuration.requestTimeout));
        m_total.setSingleShot(true);
        m_total.setInterval(milliseconds(m_configuration.resourceTimeout));
        connect(&m_idle, &QTimer::timeout, this, [this] { fail(LoadError::timedOut); });
        connect(&m_total, &QTimer::timeout, this, [this] { fail(LoadError::timedOut); });
    }

    void start(const QUrl& url)
    {
        // Started here and not in `send`, so a chain of slow redirects shares one total limit
        // instead of getting a new one per hop.
        m_total.start();
        send(url);
    }

private:
    // Turns seconds into whole milliseconds, so 2.5 gives 2500. The clamp to one day keeps the
    // product at 86,400,000 at most, which fits an int, and turns negative values into 0.
    static int milliseconds(double seconds) { return int(std::clamp(seconds, 0.0, 86'400.0) * 1000); }

    void send(const QUrl& url)
    {
        // Redirect targets come through here too, so one that leaves http(s) or has no host ends
        // as `blockedDestination` even when no check is configured.
        if (!isWebAddress(url) ||
            (m_configuration.destinationCheck && !m_configuration.destinationCheck(url))) {
            fail(LoadError::blockedDestination);
            return;
        }
        m_url = url;
        // Body and header flag belong to one hop; without the reset, the body of a redirect answer
        // would be counted and returned with the final one.
        m_buffer.clear();
        m_headersSeen = false;

        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        if (!m_configuration.extraAuthorities.isEmpty()) {
            // Works on a copy of the default configuration, so the added authorities hold for this
            // request and not for the rest of the program.
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(m_configuration.extraAuthorities);
            request.setSslConfiguration(tls);
        }
        QNetworkReply* reply = m_network->get(request);
        // With a bounded buffer the network layer holds back further data until it is read, so an
        // oversized body meets the check in `bodyArrived` before much of it is in memory.
        reply->setReadBufferSize(kReadBufferBytes);
        m_reply = reply;
        // Each handler captures its own reply and compares it with `m_reply`, which tells a signal
        // of an earlier hop from one of the current hop.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { headersArrived(reply); });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] { bodyArrived(reply); });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { transferEnded(reply); });
        m_idle.start();
    }

    static int statusOf(QNetworkReply* reply)
    {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? status.toInt() : 0;
    }

    void headersArrived(QNetworkReply* reply)
    {
        // This signal can come more than once, and before a status is known; the flag lets a
        // redirect be followed once and the length be judged once.
        if (reply != m_reply || m_headersSeen || statusOf(reply) == 0) {
            return;
        }
        m_headersSeen = true;
        m_idle.start();
        const int status = statusOf(reply);
        if (isRedirect(status)) {
            follow(reply);
            return;
        }
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses early, before the body is transferred. A length equal to the maximum passes, and
        // a missing one is left to the count in `bodyArrived`.
        if (declared.isValid() && declared.toLongLong() > m_configuration.maximumBytes) {
            fail(LoadError::tooLarge);
        }
    }

    void follow(QNetworkReply* reply)
    {
        // Counted before the comparison: with a maximum of 2 the third redirect fails, and with 0
        // the first one does.
        ++m_redirects;
        // Read before `drop`, which aborts the reply.
        const QByteArray location = reply->rawHeader("Location").trimmed();
        drop(reply);
        if (m_redirects > m_configuration.maximumRedirects || location.isEmpty()) {
            fail(LoadError::tooManyRedirects);
            return;
        }
        // A relative target is resolved against the current hop, not the first address: from path
        // /a/b, the location "c" leads to /a/c.
        send(m_url.resolved(QUrl::fromEncoded(location)));
    }

    void bodyArrived(QNetworkReply* reply)
    {
        if (reply != m_reply || m_finished) {
            return;
        }
        m_idle.start();
        const QByteArray piece = reply->readAll();
        // Checked before appending, so the buffer does not grow past the maximum. Received bytes
        // count whatever length the server declared.
        if (m_buffer.size() + piece.size() > m_configuration.maximumBytes) {
            fail(LoadError::tooLarge);
            return;
        }
        m_buffer += piece;
    }

    void transferEnded(QNetworkReply* reply)
    {
        if (reply != m_reply || m_finished) {
            return;
        }
        // Bytes may still be unread when the transfer ends. Reading them can go over the limit and
        // finish the request, hence the second look at `m_finished`.
        bodyArrived(reply);
        if (m_finished) {
            return;
        }
        const int status = statusOf(reply);
        const QNetworkReply::NetworkError error = reply->error();
        // The network layer calls a 404 an error too; below 200 its codes are about the connection.
        const bool connectionFailed =
            error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
        // A connection error counts even when a status arrived, so a 200 cut off halfway is
        // reported as a failure and not as a complete, shorter body.
        if (connectionFailed || (status == 0 && error != QNetworkReply::NoError)) {
            fail(error == QNetworkReply::TimeoutError ? LoadError::timedOut : LoadError::network,
                 reply->errorString());
            return;
        }
        if (status == 0) {
            fail(LoadError::notHTTP);
            return;
        }
        if (isRedirect(status)) { // its headers came with the end of the transfer
            follow(reply);
            return;
        }
        finish(Response{m_buffer, status, m_url});
    }

    // Stops listening to a reply and ends its transfer.
    void drop(QNetworkReply* reply)
    {
        if (!reply) {
            return;
        }
        // Must come before `abort`, which emits `finished` at once; still connected, that would
        // enter `transferEnded` for a reply being given up.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        if (reply == m_reply) {
            m_reply = nullptr;
        }
    }

    // The first failure wins; whatever the network layer reports after we stop it is not heard.
    void fail(LoadError error, QString detail = {})
    {
        if (m_finished) {
            return;
        }
        drop(m_reply);
        finish(Failure{error, std::move(detail)});
    }

    void finish(Result result)
    {
        // Set before `done` runs, so signals arriving meanwhile are ignored. The object goes
        // through `deleteLater` because callers further up the stack, such as `transferEnded`,
        // still read the flag after this returns.
        m_finished = true;
        m_idle.stop();
        m_total.stop();
        drop(m_reply);
        auto done = std::move(m_done);
        deleteLater();
        if (done) {
            done(std::move(result));
        }
    }

    Configuration m_configuration;
    std::function<void(Result)> m_done;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_idle;
    QTimer m_total;
    QByteArray m_buffer;
    QUrl m_url;
    int m_redirects = 0;
    bool m_headersSeen = false;
    bool m_finished = false;
};

} // namespace

std::function<bool(const QUrl&)> sameHTTPSHost(const QUrl& origin)
{
    // An origin without a host yields a check that refuses every address. Hosts are compared whole
    // and without regard to case, so a subdomain of the origin's host is refused.
    const QString host = origin.host().toLower();
    return [host](const QUrl& url) {
        return !host.isEmpty() && url.scheme().toLower() == QLatin1String("https") &&
               url.host().toLower() == host;
    };
}

void load(const QUrl& url, const Configuration& configuration, QObject* context,
          std::function<void(Result)> done)
{
    // The context is the parent, and the state is the timer's receiver, so destroying the context
    // before the first event loop turn cancels the start as well. The configuration is copied; the
    // caller's need not outlive this call.
    auto* state = new RequestState(configuration, std::move(done), context);
    // Started from the event loop, so that `done` never runs inside this call.
    QTimer::singleShot(0, state, [state, url] { state->start(url); });
}

} // namespace LimitedHTTPLoader
