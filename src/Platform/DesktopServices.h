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
    // Shows the item selected in the file manager; where none offers that, the item's folder is
    // opened instead. `finished` (may be empty) runs once, on the main thread, with whether either
    // worked: the file manager showed the item, or the folder's handler started without failing.
    virtual void revealInFileManager(const QUrl& url, std::function<void(bool)> finished) = 0;
};
