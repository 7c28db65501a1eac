#pragma once

#include "Platform/DesktopServices.h"

#include <QString>

// Documents and addresses through the desktop's default handlers (xdg-open and friends, as Qt
// reaches them); reveal through the file manager's D-Bus service
// org.freedesktop.FileManager1.ShowItems, falling back to opening the item's folder when no file
// manager answers.
class LinuxDesktopServices : public DesktopServices {
public:
    // `busService` names the file-manager service to ask; tests point it at a service of their own.
    explicit LinuxDesktopServices(QString busService = QStringLiteral("org.freedesktop.FileManager1"));

    bool openUrl(const QUrl& url) override;
    bool revealInFileManager(const QUrl& url) override;

private:
    QString m_busService;
};
