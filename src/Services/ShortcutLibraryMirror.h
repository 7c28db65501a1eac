#pragma once

#include "Core/Clock.h"
#include "Models/RegisteredWebsite.h"
#include "Services/ShortcutLibraryFile.h"

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// Keeps the registered websites mirrored in the user's shortcut library ("shortcut-library.json"):
// one profile "website.<lower-case UUID>" per website with an address, none for websites that are
// gone. Profiles are kept as the file's own JSON objects, so every field of a profile that the
// mirror does not set (its shortcut rows, the user's own profiles) survives untouched. The library
// has other writers (the hot keys page, the command builder), so the mirrors are written through
// the library's one owner (ShortcutLibraryFile), over its latest contents, and only when a mirror
// changed. An unreadable library is kept aside before the first write, never written over.
class ShortcutLibraryMirror {
public:
    using IconLocation = std::function<std::optional<QUrl>(const RegisteredWebsite&)>;

    ShortcutLibraryMirror(const QString& dataFolder, Clock clock = systemClock());
    explicit ShortcutLibraryMirror(std::shared_ptr<ShortcutLibraryFile> library);

    // The profiles as the last mirroring read or wrote them.
    const QJsonArray& profiles() const { return m_profiles; }

    // Which mirrors of sites the list lacks are removed: unset, every one of them; else only those
    // of the sites named (removed by the user from a list that may lack sites still the user's,
    // WebsiteStore::listMayLackSites), so that the others keep the shortcuts recorded there.
    using RemovedSites = std::optional<QSet<QUuid>>;

    // The profiles with every website mirrored: stale mirrors removed (the rest keep their order),
    // a website's mirror updated in place or appended; a website without a host keeps its mirror
    // as it was and gets no new one.
    static QJsonArray mirrored(const QJsonArray& profiles, const QList<RegisteredWebsite>& websites,
                               const IconLocation& iconLocation,
                               const RemovedSites& removedOnly = std::nullopt);

    // Mirrors the websites into the library's latest contents and writes them when that changed
    // anything; the error's text when the write failed (also logged).
    std::optional<QString> mirror(const QList<RegisteredWebsite>& websites, const IconLocation& iconLocation,
                                  const RemovedSites& removedOnly = std::nullopt);

private:
    std::shared_ptr<ShortcutLibraryFile> m_library;
    QJsonArray m_profiles;
};
