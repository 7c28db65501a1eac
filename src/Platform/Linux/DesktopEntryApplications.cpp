/*
 * Forwards the installed-applications interface to the index, the launcher and the entry reader,
 * keeping no state between calls.
 */
#include "Platform/Linux/DesktopEntryApplications.h"

#include "Platform/Linux/ApplicationIndex.h"
#include "Platform/Linux/DesktopEntry.h"
#include "Platform/Linux/DesktopEntryLauncher.h"

QList<IndexedApplication> DesktopEntryApplications::scan()
{
    return ApplicationIndex::scan();
}

std::optional<IndexedApplication> DesktopEntryApplications::find(const QString& bundleIdentifier)
{
    return ApplicationIndex::find(bundleIdentifier);
}

bool DesktopEntryApplications::launch(const QString& path, const QList<QUrl>& urls)
{
    return DesktopEntryLauncher::launch(path, urls);
}

bool DesktopEntryApplications::isTerminal(const QString& path)
{
    return desktopEntryIsTerminalEmulator(path);
}

// Reads the file anew on each call; an unreadable entry gives the same empty name as one without
// an Icon.
QString DesktopEntryApplications::iconName(const QString& path)
{
    const auto entry = DesktopEntry::read(path);
    return entry ? entry->value(QStringLiteral("Icon")) : QString();
}
