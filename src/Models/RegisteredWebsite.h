#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

// One entry of the user's list of web addresses.
struct RegisteredWebsite {
    QUuid id;
    QString name;
    QString urlString; // as entered, stored trimmed
    QStringList aliases;
    std::optional<QString> iconFilename; // a plain file name inside the icon folder
    std::optional<QString> globalShortcut;
    QStringList tags;

    // The address when it parses as an absolute http or https URL with a host (after trimming),
    // unchanged otherwise: no scheme is ever added, so a bare host name has none.
    std::optional<QUrl> normalizedURL() const;

    bool operator==(const RegisteredWebsite&) const = default;
};
// Moved in memory as bytes: a list of tens of thousands grows or shifts without a call per site.
Q_DECLARE_TYPEINFO(RegisteredWebsite, Q_RELOCATABLE_TYPE);

// Lends its icon to every website whose address contains `urlContains`.
struct WebsiteIconRule {
    QUuid id;
    QString urlContains;
    QString iconFilename;

    bool operator==(const WebsiteIconRule&) const = default;
};

struct WebsiteDocument {
    qint64 schemaVersion = 1;
    QList<RegisteredWebsite> websites;
};

struct WebsiteIconRuleDocument {
    qint64 schemaVersion = 1;
    QList<WebsiteIconRule> rules;
};

// The websites a new installation starts with and the user can return to. Built once per process
// (fresh ids each run), so every use within one run sees the same ids.
namespace DefaultWebsites {
const QList<RegisteredWebsite>& values();
} // namespace DefaultWebsites
