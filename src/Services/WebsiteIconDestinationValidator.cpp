/*
 * Narrows an address as written down to one network address, giving up at the first check that
 * fails. The written text is judged first, and the blocking lookup comes last, only for a host
 * that is a name.
 */
#include "Services/WebsiteIconDestinationValidator.h"

using WebsiteIconNetworkPolicy::Address;

WebsiteIconDestinationValidator::WebsiteIconDestinationValidator(Resolve resolveHost, Admit admits)
    : m_resolveHost(std::move(resolveHost)), m_admits(std::move(admits))
{}

std::optional<Address> WebsiteIconDestinationValidator::pinnedAddress(const QString& address) const
{
    if (WebsiteIconNetworkPolicy::rejection(address)) {
        return std::nullopt;
    }
    const QString host =
        WebsiteIconNetworkPolicy::normalizedHost(WebsiteIconNetworkPolicy::writtenHost(address));
    if (host.isEmpty()) {
        return std::nullopt;
    }
    if (auto literal = WebsiteIconNetworkPolicy::addressLiteral(host)) {
        // A literal needs no lookup and returns here, so m_admits judges resolved answers only.
        return literal;
    }
    if (!m_resolveHost) {
        return std::nullopt;
    }
    const std::vector<Address> answers = m_resolveHost(host);
    if (answers.empty()) {
        return std::nullopt;
    }
    // One private answer spoils all the public ones: the system might connect to any of them.
    for (const Address& address : answers) {
        if (!m_admits || !m_admits(address)) {
            return std::nullopt;
        }
    }
    // Each answer is admitted by now; the first IPv4 one is preferred, and a list of IPv6 answers
    // alone gives its first.
    for (const Address& address : answers) {
        if (address.isIPv4()) {
            return address;
        }
    }
    return answers.front();
}
