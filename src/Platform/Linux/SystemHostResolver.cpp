/*
 * Turns a host name into raw address bytes, 16 for IPv6 and 4 for IPv4, in one blocking pass
 * through the system's name service; a failed lookup gives an empty list.
 */
#include "Platform/Linux/SystemHostResolver.h"

#include <QUrl>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

std::vector<WebsiteIconNetworkPolicy::Address> SystemHostResolver::resolve(const QString& host)
{
    // The name service knows a name in other scripts only by its ASCII form.
    const QByteArray name = QUrl::toAce(host);
    // A NUL would end the C string early, so getaddrinfo would look up a shorter name than the one
    // asked for.
    if (name.isEmpty() || name.contains('\0')) {
        return {};
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    // Left at zero, the socket type would bring the same address back once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &results) != 0 || results == nullptr) {
        return {};
    }
    std::vector<WebsiteIconNetworkPolicy::Address> addresses;
    for (const addrinfo* entry = results; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addr == nullptr) {
            continue;
        }
        if (entry->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&in6->sin6_addr);
            addresses.push_back({{bytes, bytes + 16}});
        } else if (entry->ai_family == AF_INET) {
            const auto* in4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&in4->sin_addr);
            addresses.push_back({{bytes, bytes + 4}});
        }
    }
    // The list belongs to the caller; after this no ai_addr pointer may be used.
    freeaddrinfo(results);
    return addresses;
}
