#include "Services/ShortcutLibraryMirror.h"

#include "Core/JsonRead.h"
#include "Platform/DataFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <sys/stat.h>

namespace {

const QString kMirrorPrefix = QStringLiteral("website.");

// What tells one version of the file from another: every write replaces the file (a new inode) and
// sets its time to the nanosecond.
QByteArray fileState(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return QByteArray::number(quint64(status.st_ino)) + ':' + QByteArray::number(qint64(status.st_size)) +
           ':' + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(status.st_mtim.tv_nsec));
}

QString mirrorID(const RegisteredWebsite& website)
{
    return kMirrorPrefix + website.id.toString(QUuid::WithoutBraces).toLower();
}

} // namespace

ShortcutLibraryMirror::ShortcutLibraryMirror(const QString& dataFolder, Clock clock)
    : m_path(QDir(dataFolder).filePath(QStringLiteral("shortcut-library.json"))), m_clock(std::move(clock))
{}

QJsonArray ShortcutLibraryMirror::mirrored(const QJsonArray& profiles,
                                           const QList<RegisteredWebsite>& websites,
                                           const IconLocation& iconLocation)
{
    QSet<QString> wanted;
    for (const RegisteredWebsite& website : websites) {
        wanted.insert(mirrorID(website));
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
        profile.insert(QStringLiteral("name"), website.name);
        profile.insert(QStringLiteral("webHosts"), QJsonArray{address->host().toLower()});
        // A name and password in a website's address stay in the website list: the library file
        // keeps only where the service is.
        profile.insert(QStringLiteral("webURL"), address->adjusted(QUrl::RemoveUserInfo).toString());
        if (icon) {
            profile.insert(QStringLiteral("customIconPath"), icon->toLocalFile());
        } else {
            profile.remove(QStringLiteral("customIconPath"));
        }
        if (index >= 0) {
            result.replace(index, profile);
        } else {
            mirrorIndex.insert(id, result.size());
            result.append(profile);
        }
    }
    return result;
}

std::optional<QString> ShortcutLibraryMirror::mirror(const QList<RegisteredWebsite>& websites,
                                                     const IconLocation& iconLocation)
{
    // The mirroring runs on a worker thread while the rest of the program may write the library
    // (the hot keys page, the command builder): when the file changed between this read and the
    // write, the mirrors are made again over what that writer left, so that its change stays.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        const QByteArray read = fileState(m_path);
        DataFile file(m_path, m_clock);
        const auto profiles = file.readJson<QJsonArray>([](const QJsonValue& value) {
            if (!value.isArray()) {
                throw JsonReadError(QStringLiteral("the library is not a list"));
            }
            const QJsonArray profiles = value.toArray();
            for (const QJsonValue& profile : profiles) {
                if (!profile.isObject() || !profile.toObject().value(QStringLiteral("id")).isString()) {
                    throw JsonReadError(QStringLiteral("a profile without an identifier"));
                }
            }
            return profiles;
        });
        const QJsonArray current = profiles.value_or(QJsonArray());
        m_profiles = mirrored(current, websites, iconLocation);
        if (m_profiles == current) {
            // Nothing to mirror: the file stays as its last writer left it (an unreadable one too).
            return std::nullopt;
        }
        if (attempt < kAttempts && fileState(m_path) != read) {
            continue;
        }
        QString error;
        if (!file.writeJson(m_profiles, &error)) {
            qWarning().noquote()
                << QStringLiteral("Quorlin: unable to persist shortcut library: %1").arg(error);
            return error;
        }
        return std::nullopt;
    }
}
