#pragma once

#include <QString>

// Whether typed text looks like a password, an access key or a private key: a known keyword in
// any letter case, an address with a user name or password in it (WebAddressRule), or (spaces
// removed) a run of at least 32 token characters. Pure; any thread.
namespace SensitiveTextPolicy {
bool shouldExclude(const QString& text);
} // namespace SensitiveTextPolicy
