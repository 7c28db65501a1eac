#pragma once

#include "Platform/DesktopServices.h"

#include <QString>

#include <functional>

// Documents and addresses through the desktop's default handlers (xdg-open and friends, as Qt
// reaches them); reveal through the file manager's D-Bus service
// org.freedesktop.FileManager1.ShowItems, falling back to opening the item's folder when no file
// manager answers.
class LinuxDesktopServices : public DesktopServices {
public:
    struct Options {
        QString busService = QStringLiteral("org.freedesktop.FileManager1");
        QString busConnectionName; // empty: the session bus
        // Opens a folder or document; by default the desktop's handler.
        std::function<bool(const QUrl&)> openWithDesktop;
    };

    LinuxDesktopServices();
    explicit LinuxDesktopServices(Options options);

    bool openUrl(const QUrl& url) override;
    bool revealInFileManager(const QUrl& url) override;

private:
    Options m_options;
};
