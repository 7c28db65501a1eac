#pragma once

#include "Platform/InstalledApplications.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <utility>

// Installed applications set by the test; every launch is recorded and answered with `launches`.
class FakeInstalledApplications : public InstalledApplications {
public:
    QList<IndexedApplication> applications;
    QSet<QString> terminals;       // paths that are terminals
    QHash<QString, QString> icons; // path → icon name
    bool launches = true;
    QList<std::pair<QString, QList<QUrl>>> launched;
    int scans = 0;

    QList<IndexedApplication> scan() override
    {
        ++scans;
        return applications;
    }
    // Counted as a scan: the real lookup walks every desktop entry.
    std::optional<IndexedApplication> find(const QString& bundleIdentifier) override
    {
        ++scans;
        for (const IndexedApplication& application : std::as_const(applications)) {
            if (application.bundleIdentifier == bundleIdentifier) {
                return application;
            }
        }
        return std::nullopt;
    }
    bool launch(const QString& path, const QList<QUrl>& urls) override
    {
        launched.append({path, urls});
        return launches;
    }
    bool isTerminal(const QString& path) override { return terminals.contains(path); }
    QString iconName(const QString& path) override { return icons.value(path); }
};
