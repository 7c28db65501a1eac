#pragma once

#include <QUrl>

// The desktop's handlers for locations: the default application of a document or address, and
// the file manager.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens a document, folder or address with the desktop's default handler. True when the
    // request was accepted (not that the handler succeeded).
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the item selected in the file manager. True when the file manager took the request;
    // where none offers that, the item's folder is opened instead.
    virtual bool revealInFileManager(const QUrl& url) = 0;
};
