#pragma once

#include <QString>

// Starts the program of a desktop entry found in the XDG applications folders, from its Exec line
// split into arguments, without a shell. Entries anywhere else are refused, since a .desktop file
// can name any command line.
namespace DesktopEntryLauncher {

// True when the program was started. False for a path outside the applications folders, an
// unreadable or malformed entry, a hidden one, one that is not an application, one that wants a
// terminal, or a program that cannot be found or started.
bool launch(const QString& path);

} // namespace DesktopEntryLauncher
