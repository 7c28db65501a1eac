#pragma once

#include "Services/WebsiteStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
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

    // Stores "Mine" as above, cuts the file in half and saves a site over the built-in sites that
    // stand in for it, so that the user's list lies kept aside beside the file; gives Mine's
    // candidate identifier, which the list now lacks.
    static QString storeOneSiteThenKeepItsListAside(const QString& path)
    {
        const QString id = storeOneSite(path);
        if (!QFile::resize(path, QFileInfo(path).size() / 2)) {
            ADD_FAILURE() << "the websites file was not cut";
        }
        WebsiteStore standIn(path);
        EXPECT_TRUE(standIn.listStandsIn());
        RegisteredWebsite added;
        added.id = QUuid::createUuid();
        added.name = QStringLiteral("Added");
        added.urlString = QStringLiteral("https://added.example/");
        EXPECT_FALSE(standIn.upsert(added)); // saved: the cut list goes aside
        return id;
    }
};
