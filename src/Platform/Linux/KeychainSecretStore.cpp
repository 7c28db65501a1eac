#include "Platform/Linux/KeychainSecretStore.h"

#include "Platform/Linux/SessionBus.h"

#include <QObject>
#include <QStringDecoder>
#include <QTimer>

#include <qt6keychain/keychain.h>

void KeychainSecretStore::readSecret(const QString& service, const QString& account, ReadDone done)
{
    // Without a bus to find, asking for one would fork the whole program to run dbus-launch.
    if (!SessionBus::isKnown()) {
        qInfo("Quorlin: no secret read from the Secret Service: no session bus (DBUS_SESSION_BUS_ADDRESS is "
              "not set and the runtime folder has no bus)");
        // Answered at the next turn, as a read of the service is.
        QTimer::singleShot(0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* finished) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (read->error() != QKeychain::NoError) {
            // The error text never holds the secret; it says which store failed.
            qInfo("Quorlin: no secret read from the Secret Service: %s", qUtf8Printable(read->errorString()));
            done(std::nullopt);
            return;
        }
        const QByteArray data = read->binaryData();
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(data);
        if (decoder.hasError()) {
            done(std::nullopt);
            return;
        }
        done(text);
    });
    job->start();
}
