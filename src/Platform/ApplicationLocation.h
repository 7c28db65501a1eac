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

// Whether a path ends in the desktop-entry extension, ".desktop" in any letter case ("X.DESKTOP").
// The one test of a location's extension; whether it is inside an applications folder is not asked.
bool hasApplicationExtension(const QString& path);
// True for a path (absolute, or starting "~/") that names a ".desktop" file (the extension in any
// letter case) inside one of the applications folders, after "." and ".." are resolved. Whether the
// file exists is not asked: a command that names an uninstalled application stays a valid command.
// Every place that starts, shows or takes an application decides by this.
bool isApplication(const QString& path);
// The same, and the extension written exactly ".desktop": what a command's open-application step
// must name to be saved and planned (a stored command is checked as it was written).
bool isCommandStepApplication(const QString& path);

} // namespace ApplicationLocation
