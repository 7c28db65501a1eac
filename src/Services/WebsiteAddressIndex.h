#pragma once

#include "Models/RegisteredWebsite.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The registered websites by the host of their address, so that finding the site an address
// belongs to reads the few sites of that host, not every address of the list. The owner of the
// list builds it when first asked and hands it every change of the list after that (the sites
// taken out and put in), or clears it when the list is replaced whole.
class WebsiteAddressIndex {
public:
    bool isBuilt() const { return m_built; }
    void build(const QList<RegisteredWebsite>& websites);
    // Forgets every site: the next look-up builds the index again.
    void clear();
    // The list changed: `removed` as they were (an edited site is removed, then added as it is now).
    void apply(const QList<RegisteredWebsite>& removed, const QList<RegisteredWebsite>& added);
    // The registered website an address template belongs to: same host, its path a prefix of the
    // address's path, the longest address winning, and of addresses equally long the one first in
    // `websites` (the list the index was built from and followed).
    std::optional<RegisteredWebsite> find(const QString& urlTemplate,
                                          const QList<RegisteredWebsite>& websites) const;

private:
    struct Entry {
        RegisteredWebsite website;
        QString path;         // without leading and trailing slashes
        qsizetype length = 0; // of the whole address, in characters as the user sees them
    };
    void add(const RegisteredWebsite& website);

    QHash<QString, QList<Entry>> m_byHost; // lower-cased host
    bool m_built = false;
};
