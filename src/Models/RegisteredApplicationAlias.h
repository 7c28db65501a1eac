#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the user attached to one installed application: aliases, a global shortcut and tags.
// On Linux the bundle identifier is the desktop-file id and the path the desktop entry's path.
struct RegisteredApplicationAlias {
    QString bundleIdentifier;
    QString applicationName;
    QString applicationPath;
    QStringList aliases;
    std::optional<QString> globalShortcut; // "command+option+f" notation
    QStringList tags;

    bool operator==(const RegisteredApplicationAlias&) const = default;
};

struct ApplicationAliasDocument {
    qint64 schemaVersion = 1;
    QList<RegisteredApplicationAlias> applications;
};
