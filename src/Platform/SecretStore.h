#pragma once

#include <QString>

#include <functional>
#include <optional>

// The desktop's store of secrets (tokens, passwords), read by service and account. The program
// keeps secrets nowhere else.
class SecretStore {
public:
    using ReadDone = std::function<void(std::optional<QString> secret)>;

    virtual ~SecretStore() = default;

    // Calls `done` once on the main thread, possibly before returning: the secret's text, or
    // absent when there is none, the store cannot be reached or the data is not UTF-8.
    virtual void readSecret(const QString& service, const QString& account, ReadDone done) = 0;
};
