#pragma once

#include "Core/SearchNameKeys.h"

#include <QString>
#include <QUrl>

// One installed application as the application index lists it: display name, bundle identifier
// (on Linux the desktop-file id) and location (the desktop entry). The reading keys of the name
// are made once, with the entry, so that no keystroke has to transliterate a name.
struct IndexedApplication {
    QString name;
    QString bundleIdentifier;
    QUrl url;
    SearchNameKeys searchKeys;
    // What the entry says the application is for (its Comment in the session's language); may be empty.
    QString comment;
    // Whether the entry says it opens https addresses (its MimeType lists x-scheme-handler/https):
    // read with the rest of the entry at the scan, so the browser choice is a filter of the index.
    bool opensWebAddresses = false;
    // The window class the entry says its windows carry (its StartupWMClass); empty when it says none.
    // Ties a window to the entry where the entry's file name is not the class.
    QString startupWMClass;

    IndexedApplication() = default;
    IndexedApplication(QString name, QString bundleIdentifier, QUrl url)
        : name(std::move(name)), bundleIdentifier(std::move(bundleIdentifier)), url(std::move(url)),
          searchKeys(SearchNameKeys::forName(this->name))
    {}

    bool operator==(const IndexedApplication&) const = default;
};
