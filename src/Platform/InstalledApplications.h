#pragma once

#include "Core/IndexedApplication.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The applications installed for this user and how to start one. On Linux they are the desktop
// entries of the XDG applications folders; an application's path is its entry's path.
class InstalledApplications {
public:
    virtual ~InstalledApplications() = default;

    // Every application meant to be listed on this desktop, sorted by name. Blocking file work:
    // callers run it off the main thread; it may run on any one thread at a time.
    virtual QList<IndexedApplication> scan() = 0;
    // The listed application with this identifier (desktop-file id), if any. Blocking.
    virtual std::optional<IndexedApplication> find(const QString& bundleIdentifier) = 0;
    // Starts the application at `path`, handing it `urls` when there are any. True when the program
    // was started; false for anything that is not a startable installed application, or one that
    // takes no locations while some were given.
    virtual bool launch(const QString& path, const QList<QUrl>& urls) = 0;
    // Whether the application at `path` declares itself a terminal; false for anything unreadable.
    virtual bool isTerminal(const QString& path) = 0;
    // The icon the application at `path` asks for: a theme icon name or an absolute image path;
    // empty when it names none or cannot be read.
    virtual QString iconName(const QString& path) = 0;
};
