#pragma once

#include "Core/WebsiteIconNetworkPolicy.h"

#include <QString>

#include <vector>

// The system's name service: every address a host name resolves to, in the resolver's order; empty
// when it does not resolve. Blocking: callers run it on a worker thread.
class HostResolver {
public:
    virtual ~HostResolver() = default;
    virtual std::vector<WebsiteIconNetworkPolicy::Address> resolve(const QString& host) = 0;
};
