#pragma once

#include "Platform/HostResolver.h"

// getaddrinfo for stream sockets, any family; IPv4 and IPv6 answers in the resolver's order.
class SystemHostResolver : public HostResolver {
public:
    std::vector<WebsiteIconNetworkPolicy::Address> resolve(const QString& host) override;
};
