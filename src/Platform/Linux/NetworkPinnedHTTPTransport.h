#pragma once

#include "Platform/PinnedHTTPTransport.h"

#include <QList>
#include <QSslCertificate>

// The pinned transport over Qt's sockets: one TCP connection per exchange to the given numeric
// address (no lookup, no proxy), TLS with the server name for SNI and certificate checks against
// the system's authorities, "http/1.1" as the only offered protocol, and certificate errors never
// ignored. Runs its own event loop on the calling thread, so it may be called from any thread that
// Qt knows.
class NetworkPinnedHTTPTransport : public PinnedHTTPTransport {
public:
    // `extraAuthorities` are trusted besides the system's: a test server's own authority.
    explicit NetworkPinnedHTTPTransport(QList<QSslCertificate> extraAuthorities = {});

    std::variant<QByteArray, PinnedHTTPLoadError> exchange(const PinnedHTTPExchange& exchange) override;

private:
    QList<QSslCertificate> m_extraAuthorities;
};
