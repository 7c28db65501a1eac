#pragma once

#include "Platform/DesktopServices.h"

#include <QString>

#include <functional>

// Documents and addresses through the desktop's default handlers (xdg-open and friends, as Qt
// reaches them); reveal through the file manager's D-Bus service
// org.freedesktop.FileManager1.ShowItems, falling back to opening the item's folder with xdg-open
// when no file manager answers. The fallback counts as shown when xdg-open succeeds, or is still
// running after a moment (some desktops' handlers run in its place until their window closes).
class LinuxDesktopServices : public DesktopServices {
public:
    using FolderOpener = std::function<void(const QUrl& folder, std::function<void(bool)> finished)>;
    struct Options {
        QString busService = QStringLiteral("org.freedesktop.FileManager1");
        QString busConnectionName; // empty: the session bus
        // Opens a document or address; by default the desktop's handler.
        std::function<bool(const QUrl&)> openWithDesktop;
        // Opens a document or address and says whether the handler could; by default xdg-open's exit
        // (see `openWithProgram`), or `openWithDesktop`'s answer when only that one is given.
        std::function<void(const QUrl&, std::function<void(bool)>)> openWithDesktopAndReport;
        // Opens a folder and says whether that worked; by default `openFolderWithXdgOpen`.
        FolderOpener openFolder;
    };

    LinuxDesktopServices();
    explicit LinuxDesktopServices(Options options);

    bool openUrl(const QUrl& url) override;
    void openUrlAndReport(const QUrl& url, std::function<void(bool opened)> finished) override;
    void revealInFileManager(const QUrl& url, std::function<void(bool)> finished) override;

    // Runs `program` (xdg-open) on the folder; `finished` gets true when it ends with status 0 or still
    // runs after `settleMs`, false when it cannot start or fails before.
    static void openFolderWithProgram(const QString& program, const QUrl& folder,
                                      std::function<void(bool)> finished, int settleMs = 1500);
    // Runs `program` (xdg-open) on an address, started as a desktop starts a program; `finished` gets
    // true when it ends with status 0 or still runs after `settleMs`, false when it cannot start or
    // ends with another status ("no method available").
    static void openWithProgram(const QString& program, const QUrl& address,
                                std::function<void(bool)> finished, int settleMs = 1000);

private:
    Options m_options;
};
