#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

#include <optional>

// A self-signed certificate made for one test and thrown away, so that only that test trusts the
// server it runs. Needs a TLS backend and the openssl tool; `make` answers nothing without them.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;

    // `subjectAltName` in openssl's form, such as "DNS:icons.example.com" or "IP:127.0.0.1,DNS:localhost".
    static std::optional<TestCertificate> make(const QString& commonName, const QString& subjectAltName,
                                               QString* whyNot = nullptr);
    // A server side that presents this certificate, speaks HTTP/1.1 and asks nothing of the client.
    QSslConfiguration serverConfiguration() const;
};
