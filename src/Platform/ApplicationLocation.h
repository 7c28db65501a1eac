#pragma once

#include <QString>
#include <QStringList>

// The one answer to "is this an application". An application here is a desktop entry: a file
// ending in ".desktop" inside one of the XDG applications folders ($XDG_DATA_HOME/applications
// and each $XDG_DATA_DIRS/applications). An arbitrary executable never counts, so a command can
// only start programs the desktop itself lists.
namespace ApplicationLocation {

// The XDG applications folders, most important first; read from the environment on each call.
QStringList applicationFolders();

// True for a path (absolute, or starting "~/") that names a ".desktop" file inside one of the
// applications folders, after "." and ".." are resolved. Whether the file exists is not asked:
// a command that names an uninstalled application stays a valid command.
bool isApplication(const QString& path);
// The same with the extension in any letter case (".DESKTOP"): for the places that take an
// application the user picked, such as its aliases and shortcut, and for starting one. A command's
// steps keep the exact ".desktop".
bool isApplicationInAnyCase(const QString& path);

} // namespace ApplicationLocation
