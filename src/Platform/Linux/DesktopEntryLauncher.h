#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Starts the program of a desktop entry found in the XDG applications folders, from its Exec line
// split into arguments, without a shell. Entries anywhere else are refused, since a .desktop file
// can name any command line.
namespace DesktopEntryLauncher {

// True when the program was started. False for a path outside the applications folders, an
// unreadable or malformed entry, a hidden one, one that is not an application, one that wants a
// terminal, or a program that cannot be found or started.
bool launch(const QString& path);
// As `launch`, handing the program the locations through its Exec line's %u/%U/%f/%F. False also
// when the entry takes no locations, so that the caller can open them another way.
bool launch(const QString& path, const QList<QUrl>& urls);

} // namespace DesktopEntryLauncher
