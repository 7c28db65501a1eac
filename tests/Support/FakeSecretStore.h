/*
 * Looks secrets up in a hash and calls back before the read returns, so a test needs no event loop
 * to get its answer.
 */
#pragma once

#include "Platform/SecretStore.h"

#include <QHash>

// Secrets in memory, answered at once.
class FakeSecretStore : public SecretStore {
public:
    QHash<QString, QString> secrets; // "service/account" -> secret
    int reads = 0;

    void set(const QString& service, const QString& account, const QString& secret)
    {
        secrets.insert(service + QLatin1Char('/') + account, secret);
    }
    void readSecret(const QString& service, const QString& account, ReadDone done) override
    {
        ++reads;
        const QString key = service + QLatin1Char('/') + account;
        // A secret stored as empty text still arrives as a value; only an absent key gives
        // nullopt.
        done(secrets.contains(key) ? std::optional<QString>(secrets.value(key)) : std::nullopt);
    }
};
