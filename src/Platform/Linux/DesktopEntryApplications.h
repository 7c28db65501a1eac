#pragma once

#include "Platform/InstalledApplications.h"

// The installed applications of this desktop: the desktop entries of the XDG applications folders,
// started from their Exec lines without a shell, and only from those folders.
class DesktopEntryApplications : public InstalledApplications {
public:
    QList<IndexedApplication> scan() override;
    std::optional<IndexedApplication> find(const QString& bundleIdentifier) override;
    bool launch(const QString& path, const QList<QUrl>& urls) override;
    bool isTerminal(const QString& path) override;
    QString iconName(const QString& path) override;
};
