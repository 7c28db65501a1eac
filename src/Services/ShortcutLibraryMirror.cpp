#include "Services/ShortcutLibraryMirror.h"

#include <QDebug>
#include <QHash>
#include <QJsonObject>
#include <QSet>

namespace {

const QString kMirrorPrefix = QStringLiteral("website.");

QString mirrorID(const QUuid& id)
{
    return kMirrorPrefix + id.toString(QUuid::WithoutBraces).toLower();
}

QString mirrorID(const RegisteredWebsite& website)
{
    return mirrorID(website.id);
}

} // namespace

ShortcutLibraryMirror::ShortcutLibraryMirror(const QString& dataFolder, Clock clock)
    : m_library(ShortcutLibraryFile::open(dataFolder, std::move(clock)))
{}

ShortcutLibraryMirror::ShortcutLibraryMirror(std::shared_ptr<ShortcutLibraryFile> library)
    : m_library(std::move(library))
{}

QJsonArray ShortcutLibraryMirror::mirrored(const QJsonArray& profiles,
                                           const QList<RegisteredWebsite>& websites,
                                           const IconLocation& iconLocation, const RemovedSites& removedOnly)
{
    QSet<QString> wanted;
    for (const RegisteredWebsite& website : websites) {
        wanted.insert(mirrorID(website));
    }
    QSet<QString> removed;
    if (removedOnly) {
        for (const QUuid& id : *removedOnly) {
            removed.insert(mirrorID(id));
        }
    }
    QJsonArray result;
    // Where each mirror sits in the result, so that a website finds its own in one look-up.
    QHash<QString, qsizetype> mirrorIndex;
    for (const QJsonValue& profile : profiles) {
        const QString id = profile.toObject().value(QStringLiteral("id")).toString();
        if (!id.startsWith(kMirrorPrefix)) {
            result.append(profile);
        } else if (wanted.contains(id)) {
            if (!mirrorIndex.contains(id)) { // a repeated id: the first one is the mirror
                mirrorIndex.insert(id, result.size());
            }
            result.append(profile);
        } else if (removedOnly && !removed.contains(id)) {
            result.append(profile); // a site the list may lack without the user having removed it
        }
    }
    for (const RegisteredWebsite& website : websites) {
        const std::optional<QUrl> address = website.normalizedURL();
        if (!address || address->host().isEmpty()) {
            continue;
        }
        const QString id = mirrorID(website);
        const std::optional<QUrl> icon = iconLocation ? iconLocation(website) : std::nullopt;
        const auto found = mirrorIndex.constFind(id);
        const qsizetype index = found != mirrorIndex.constEnd() ? *found : -1;
        QJsonObject profile = index >= 0 ? result.at(index).toObject()
                                         : QJsonObject{{QStringLiteral("id"), id},
                                                       {QStringLiteral("applicationAliases"), QJsonArray()},
                                                       {QStringLiteral("shortcuts"), QJsonArray()}};
        // Only what differs is set: a mirror as it was stays the library's own object, shared, not
        // copied (tens of thousands of copies would be made and compared for every mirroring).
        bool changed = false;
        const auto set = [&profile, &changed](const QString& key, const QJsonValue& value) {
            if (profile.value(key) != value) {
                profile.insert(key, value);
                changed = true;
            }
        };
        set(QStringLiteral("name"), website.name);
        set(QStringLiteral("webHosts"), QJsonArray{address->host().toLower()});
        // A name and password in a website's address stay in the website list: the library file
        // keeps only where the service is.
        set(QStringLiteral("webURL"), address->adjusted(QUrl::RemoveUserInfo).toString());
        if (icon) {
            set(QStringLiteral("customIconPath"), icon->toLocalFile());
        } else if (profile.contains(QStringLiteral("customIconPath"))) {
            profile.remove(QStringLiteral("customIconPath"));
            changed = true;
        }
        if (index >= 0) {
            if (changed) {
                result.replace(index, profile);
            }
        } else {
            mirrorIndex.insert(id, result.size());
            result.append(profile);
        }
    }
    return result;
}

std::optional<QString> ShortcutLibraryMirror::mirror(const QList<RegisteredWebsite>& websites,
                                                     const IconLocation& iconLocation,
                                                     const RemovedSites& removedOnly)
{
    // The mirrors are made before the library is locked, over the contents as they are now, so
    // that a save on the main thread waits for the write at most; a change that came in between is
    // mirrored again, locked, so that it stays.
    const ShortcutLibraryFile::Snapshot before = m_library->snapshot();
    const QJsonArray made = mirrored(before.profiles, websites, iconLocation, removedOnly);
    const ShortcutLibraryFile::Result result =
        m_library->change([&](const ShortcutLibraryFile::Snapshot& latest) -> std::optional<QJsonArray> {
            // Nothing to mirror: the file stays as its last writer left it (an unreadable one too).
            if (latest.version == before.version) {
                return made == latest.profiles ? std::nullopt : std::optional<QJsonArray>(made);
            }
            QJsonArray again = mirrored(latest.profiles, websites, iconLocation, removedOnly);
            return again == latest.profiles ? std::nullopt : std::optional<QJsonArray>(std::move(again));
        });
    m_profiles = result.latest.profiles;
    if (result.written) {
        // Decoded here, off the main thread, for the pages that show the library.
        m_library->decoded();
    }
    if (result.error) {
        qWarning().noquote()
            << QStringLiteral("Quorlin: unable to persist shortcut library: %1").arg(*result.error);
        return result.error;
    }
    return std::nullopt;
}
