#pragma once

#include <QUrl>

#include <functional>

// The desktop's handlers for locations: the default application of a document or address, and
// the file manager.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens a document, folder or address with the desktop's default handler. True when the
    // request was accepted (not that the handler succeeded).
    virtual bool openUrl(const QUrl& url) = 0;
    // The same, for a caller that waits for the handler's verdict: `finished` runs once, on the main
    // thread, with false when the handler said it could open nothing (no program for the address).
    // A handler that is still busy after a moment counts as having opened it.
    virtual void openUrlAndReport(const QUrl& url, std::function<void(bool opened)> finished)
    {
        finished(openUrl(url));
    }
    // Shows the item selected in the file manager; where none offers that, the item's folder is
    // opened instead. `finished` (may be empty) runs once, on the main thread, with whether either
    // worked: the file manager showed the item, or the folder's handler started without failing.
    virtual void revealInFileManager(const QUrl& url, std::function<void(bool)> finished) = 0;
};
