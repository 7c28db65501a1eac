#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// One running application as the launcher lists it (to quit or restart it). On Linux the bundle
// identifier is the desktop-file id and the bundle location the desktop entry's file.
struct RunningApplicationSnapshot {
    qint32 processID = 0;
    QString name;
    std::optional<QString> bundleIdentifier;
    std::optional<QUrl> bundleURL;

    bool operator==(const RunningApplicationSnapshot&) const = default;
};
