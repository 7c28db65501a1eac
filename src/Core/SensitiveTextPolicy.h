#pragma once

#include <QString>

// Whether typed text looks like a password, an access key or a private key: a known keyword in
// any letter case, an address with a password in it (WebAddressRule; a user name alone is not), or
// (spaces removed) a run of at least 32 token characters. Pure; any thread.
namespace SensitiveTextPolicy {
bool shouldExclude(const QString& text);
} // namespace SensitiveTextPolicy
