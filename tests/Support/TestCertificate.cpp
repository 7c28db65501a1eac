/*
 * Runs the openssl tool in a temporary folder to make a certificate and its key, then loads both
 * into Qt objects. Failures leave `make` through one lambda, which stores the reason if the caller
 * wants it and returns nothing. The PEM files go with the folder when `make` returns, so the
 * result lives in memory alone.
 */
#include "Support/TestCertificate.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

std::optional<TestCertificate> TestCertificate::make(const QString& commonName, const QString& subjectAltName,
                                                     QString* whyNot)
{
    const auto refuse = [whyNot](const QString& reason) -> std::optional<TestCertificate> {
        if (whyNot) {
            *whyNot = reason;
        }
        return std::nullopt;
    };
    if (!QSslSocket::supportsSsl() || QStandardPaths::findExecutable("openssl").isEmpty()) {
        return refuse(QStringLiteral("no TLS backend or no openssl tool"));
    }
    QTemporaryDir dir;
    QProcess openssl;
    // `-nodes` leaves the key without a passphrase, so that openssl does not prompt and QSslKey
    // can read it below.
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-days", "1", "-subj", "/CN=" + commonName, "-addext", "subjectAltName=" + subjectAltName,
                   "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    // A failed start or a run over 30 seconds ends here too; the reason may then be empty.
    if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0) {
        return refuse(QString::fromLocal8Bit(openssl.readAllStandardError()));
    }
    QFile certFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        return refuse(QStringLiteral("openssl wrote no files"));
    }
    // The algorithm must match the `ec` in the command: read as another kind, the key would be
    // null.
    TestCertificate made{QSslCertificate(&certFile, QSsl::Pem), QSslKey(&keyFile, QSsl::Ec, QSsl::Pem)};
    if (made.certificate.isNull() || made.key.isNull()) {
        return refuse(QStringLiteral("openssl wrote unreadable files"));
    }
    return made;
}

QSslConfiguration TestCertificate::serverConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setAllowedNextProtocols({"http/1.1"});
    return configuration;
}
