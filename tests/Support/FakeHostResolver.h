/*
 * Keeps scripted addresses and lookup counts behind one mutex, so a test may read the counts while
 * another thread resolves.
 */
#pragma once

#include "Platform/HostResolver.h"

#include <QMap>

#include <mutex>

// Answers names from a table; an unknown name does not resolve. Counts the lookups per name.
class FakeHostResolver : public HostResolver {
public:
    void answer(const QString& host, std::vector<WebsiteIconNetworkPolicy::Address> addresses)
    {
        std::lock_guard lock(m_mutex);
        m_answers.insert(host, std::move(addresses));
    }

    int lookups(const QString& host) const
    {
        std::lock_guard lock(m_mutex);
        return m_lookups.value(host);
    }

    std::vector<WebsiteIconNetworkPolicy::Address> resolve(const QString& host) override
    {
        std::lock_guard lock(m_mutex);
        // Counted before the table is consulted, so names without an answer count too.
        ++m_lookups[host];
        // An unknown name gives an empty vector; a known one keeps its entry, so repeated lookups
        // get the same addresses.
        return m_answers.value(host);
    }

private:
    mutable std::mutex m_mutex;
    QMap<QString, std::vector<WebsiteIconNetworkPolicy::Address>> m_answers;
    QMap<QString, int> m_lookups;
};
