#include "Services/ShortcutLibraryMirror.h"

#include "Core/JsonRead.h"

#include <QDebug>
#include <QDir>
#include <QJsonObject>
#include <QSet>

namespace {

const QString kMirrorPrefix = QStringLiteral("website.");

QString mirrorID(const RegisteredWebsite& website)
{
    return kMirrorPrefix + website.id.toString(QUuid::WithoutBraces).toLower();
}

} // namespace

ShortcutLibraryMirror::ShortcutLibraryMirror(const QString& dataFolder, Clock clock)
    : m_file(QDir(dataFolder).filePath(QStringLiteral("shortcut-library.json")), std::move(clock))
{
    const auto read = m_file.readJson<QJsonArray>([](const QJsonValue& value) {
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
    m_profiles = read.value_or(QJsonArray());
}

QJsonArray ShortcutLibraryMirror::mirrored(const QJsonArray& profiles,
                                           const QList<RegisteredWebsite>& websites,
                                           const IconLocation& iconLocation)
{
    QSet<QString> wanted;
    for (const RegisteredWebsite& website : websites) {
        wanted.insert(mirrorID(website));
    }
    QJsonArray result;
    for (const QJsonValue& profile : profiles) {
        const QString id = profile.toObject().value(QStringLiteral("id")).toString();
        if (!id.startsWith(kMirrorPrefix) || wanted.contains(id)) {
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
        qsizetype index = -1;
        for (qsizetype i = 0; i < result.size(); ++i) {
            if (result.at(i).toObject().value(QStringLiteral("id")).toString() == id) {
                index = i;
                break;
            }
        }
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
            result.append(profile);
        }
    }
    return result;
}

std::optional<QString> ShortcutLibraryMirror::mirror(const QList<RegisteredWebsite>& websites,
                                                     const IconLocation& iconLocation)
{
    m_profiles = mirrored(m_profiles, websites, iconLocation);
    QString error;
    if (!m_file.writeJson(m_profiles, &error)) {
        qWarning().noquote() << QStringLiteral("Quorlin: unable to persist shortcut library: %1").arg(error);
        return error;
    }
    return std::nullopt;
}
