#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <variant>

// One GET with hard limits, for the small documents and files the program fetches on its own (the
// release feed, an update). Redirects are followed by our own loop, so the destination check sees
// every hop before anything is sent to it; no cookies, credentials or cache are used or kept.
namespace LimitedHTTPLoader {

enum class LoadError {
    blockedDestination, // the destination check refused the first address or a redirect target
    tooManyRedirects,   // more redirects than allowed, or a redirect without a target address
    tooLarge,           // the declared length or the bytes received went over the limit
    notHTTP,            // the transfer ended without an HTTP response
    timedOut,           // no data for the idle time-out, or the whole transfer took too long
    network             // the connection, TLS or the server failed; `detail` says how
};

struct Failure {
    LoadError error;
    QString detail; // the network layer's own description, for `network`
};

struct Response {
    QByteArray body;
    int status = 0;
    QUrl url; // after redirects
};

using Result = std::variant<Response, Failure>;

struct Configuration {
    qint64 maximumBytes = 0;
    int maximumRedirects = 0;
    double requestTimeout = 10;  // seconds without data
    double resourceTimeout = 15; // seconds for the whole transfer
    // Asked for the first address and every redirect target; absent lets every http(s) address through.
    std::function<bool(const QUrl&)> destinationCheck;
    // Certificate authorities trusted on top of the system's (tests trust their own server's).
    QList<QSslCertificate> extraAuthorities;
};

// The check both update requests use: https only, and only on the host the request started on.
std::function<bool(const QUrl&)> sameHTTPSHost(const QUrl& origin);

// Starts the request on the calling thread's event loop and calls `done` there exactly once, unless
// `context` is destroyed first: then the transfer stops and `done` is never called. The status is
// not judged here: a 404 with a body is a response like any other.
void load(const QUrl& url, const Configuration& configuration, QObject* context,
          std::function<void(Result)> done);

} // namespace LimitedHTTPLoader
