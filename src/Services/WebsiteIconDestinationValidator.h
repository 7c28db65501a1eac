#pragma once

#include "Core/WebsiteIconNetworkPolicy.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

// Turns an icon address into the one network address the connection will be made to: the address
// policy first, then the name resolved here and accepted only when every answer is public. The
// pinned client connects to exactly this address, so a name cannot be pointed at a private machine
// between the check and the connection. Blocking (the lookup): run it on a worker thread.
class WebsiteIconDestinationValidator {
public:
    using Resolve = std::function<std::vector<WebsiteIconNetworkPolicy::Address>(const QString& host)>;

    using Admit = std::function<bool(const WebsiteIconNetworkPolicy::Address&)>;

    // `admits` judges every resolved address; the program keeps the public-address test, a test
    // against its own local server admits loopback.
    explicit WebsiteIconDestinationValidator(Resolve resolveHost,
                                             Admit admits = &WebsiteIconNetworkPolicy::isPublic);

    // `address` as written (by the user, a page or a redirect): its host is judged, and resolved,
    // as written, never as Qt reads it ("http://0000134744072/" is a local name, not 8.8.8.8).
    std::optional<WebsiteIconNetworkPolicy::Address> pinnedAddress(const QString& address) const;

private:
    Resolve m_resolveHost;
    Admit m_admits;
};
