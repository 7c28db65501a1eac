#pragma once

#include "Services/WebsiteStore.h"

#include <QString>
#include <QUuid>

// For tests of what is shown while the sites are still read at start: while it lives, every website
// store made reads its file on its reading thread, however small the file.
class SitesReadLater {
public:
    SitesReadLater() { WebsiteStore::setBackgroundReadBytes(0); }
    ~SitesReadLater() { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); }
    SitesReadLater(const SitesReadLater&) = delete;
    SitesReadLater& operator=(const SitesReadLater&) = delete;

    // Stores the site "Mine" in the websites file at `path` (after the built-in sites) and gives
    // its candidate identifier.
    static QString storeOneSite(const QString& path)
    {
        RegisteredWebsite mine;
        mine.id = QUuid::createUuid();
        mine.name = QStringLiteral("Mine");
        mine.urlString = QStringLiteral("https://mine.example/");
        WebsiteStore(path).upsert(mine);
        return QStringLiteral("website:") + mine.id.toString(QUuid::WithoutBraces).toLower();
    }
};
