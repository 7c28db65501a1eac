#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The addresses at which a site's icon may be found, best first: the page's link elements ranked
// (touch icons before plain icons, larger announced sizes first, SVG last), then "/apple-touch-icon.png"
// and "/favicon.ico" on the page's own host. The markup is scanned, not parsed; bad markup only
// yields fewer addresses. Pure; any thread.
namespace WebsiteIconDiscovery {

QList<QUrl> candidateURLs(const QString& html, const QUrl& pageURL);
// The same as written: each resolved against the page's address as written, its host as the page
// (or the page's address) wrote it, for the network policy to read.
QStringList candidateAddresses(const QString& html, const QString& pageAddress);
// The largest usable width a "sizes" value announces (1 to 8192), or 0.
int largestSize(const std::optional<QString>& sizes);

} // namespace WebsiteIconDiscovery
