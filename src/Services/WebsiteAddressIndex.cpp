/*
 * Finds the registered website an address template belongs to by reading only the sites that share
 * its host. Entries and look-ups go through the same lower-casing of the host and trimming of the
 * path, so they compare like for like. find does not consult m_built and gets nothing from an
 * index not yet built, so build has to come first.
 */
#include "Services/WebsiteAddressIndex.h"

#include "Core/Graphemes.h"

#include <QSet>
#include <QUrl>

namespace {

// Trims repeated slashes too: //docs/a/ gives docs/a, and / gives an empty path, which find
// matches with every address of the host.
QString websiteAddressIndexPath(QString path)
{
    while (path.startsWith(QChar(u'/'))) {
        path.remove(0, 1);
    }
    while (path.endsWith(QChar(u'/'))) {
        path.chop(1);
    }
    return path;
}

} // namespace

void WebsiteAddressIndex::build(const QList<RegisteredWebsite>& websites)
{
    m_byHost.clear();
    for (const RegisteredWebsite& website : websites) {
        add(website);
    }
    m_built = true;
}

void WebsiteAddressIndex::clear()
{
    m_byHost.clear();
    m_built = false;
}

void WebsiteAddressIndex::add(const RegisteredWebsite& website)
{
    const auto url = website.normalizedURL();
    if (!url) {
        return; // no host: no address belongs to it
    }
    // The first site of a host creates its bucket. The length is that of the address as
    // registered, not of its normalized form.
    m_byHost[url->host().toLower()].append({website, websiteAddressIndexPath(url->path(QUrl::FullyDecoded)),
                                            Graphemes::count(website.urlString)});
}

void WebsiteAddressIndex::apply(const QList<RegisteredWebsite>& removed,
                                const QList<RegisteredWebsite>& added)
{
    // Nothing to keep up yet: build reads the whole list when it runs.
    if (!m_built) {
        return;
    }
    for (const RegisteredWebsite& website : removed) {
        const auto url = website.normalizedURL();
        if (!url) {
            continue;
        }
        const auto bucket = m_byHost.find(url->host().toLower());
        if (bucket == m_byHost.end()) {
            continue;
        }
        for (qsizetype i = 0; i < bucket->size(); ++i) {
            const RegisteredWebsite& entry = bucket->at(i).website;
            // One entry goes for each removed site; stopping here also avoids walking on with an
            // index that removeAt has shifted.
            if (entry.id == website.id && entry.urlString == website.urlString) {
                bucket->removeAt(i);
                break;
            }
        }
        if (bucket->isEmpty()) {
            m_byHost.erase(bucket);
        }
    }
    for (const RegisteredWebsite& website : added) {
        add(website);
    }
}

std::optional<RegisteredWebsite> WebsiteAddressIndex::find(const QString& urlTemplate,
                                                           const QList<RegisteredWebsite>& websites) const
{
    QString text = urlTemplate;
    // Braces are not valid in a strictly parsed URL, so the placeholder is filled in before
    // parsing.
    text.replace(QStringLiteral("{query}"), QStringLiteral("test"));
    const QUrl target(text, QUrl::StrictMode);
    if (!target.isValid() || target.host().isEmpty()) {
        return std::nullopt;
    }
    const auto bucket = m_byHost.constFind(target.host().toLower());
    if (bucket == m_byHost.constEnd()) {
        return std::nullopt;
    }
    const QString path = websiteAddressIndexPath(target.path(QUrl::FullyDecoded));
    QList<const Entry*> best;
    for (const Entry& entry : *bucket) {
        if (!entry.path.isEmpty() && !path.startsWith(entry.path)) {
            continue;
        }
        // A longer address starts the ties afresh: lengths 20, 25, 25 leave the last two.
        if (best.isEmpty() || entry.length > best.first()->length) {
            best = {&entry};
        } else if (entry.length == best.first()->length) {
            best.append(&entry);
        }
    }
    if (best.isEmpty()) {
        return std::nullopt;
    }
    if (best.size() > 1) {
        // Addresses equally long: the site first in the list, as the user ordered them.
        QSet<QUuid> tied;
        for (const Entry* entry : std::as_const(best)) {
            tied.insert(entry->website.id);
        }
        // The caller's list decides, since a bucket follows the order of adding and an edited site
        // moves to its end.
        for (const RegisteredWebsite& website : websites) {
            if (tied.contains(website.id)) {
                return website;
            }
        }
    }
    // Reached with a single best entry, or when no tied id is in the caller's list; then the
    // earliest in the bucket wins.
    return best.first()->website;
}
