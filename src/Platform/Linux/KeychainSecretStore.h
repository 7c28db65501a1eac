#pragma once

#include "Platform/SecretStore.h"

// Secrets in the desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain. Without a
// Secret Service there is no secret: QtKeychain's fallback to a plain file is never used.
class KeychainSecretStore : public SecretStore {
public:
    void readSecret(const QString& service, const QString& account, ReadDone done) override;
};
