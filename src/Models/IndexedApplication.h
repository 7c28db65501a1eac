#pragma once

#include <QString>
#include <QUrl>

// One installed application as the application index lists it: display name, bundle identifier
// (on Linux the desktop-file id) and location (the desktop entry).
struct IndexedApplication {
    QString name;
    QString bundleIdentifier;
    QUrl url;

    bool operator==(const IndexedApplication&) const = default;
};
