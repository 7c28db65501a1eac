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
    // Who the process was when listed: a process id is reused once the program ends, and a quit
    // request must never reach whatever program got the id next. 0 and empty: unknown.
    quint64 processStartTime = 0;
    QString executablePath;

    bool operator==(const RunningApplicationSnapshot&) const = default;
};
