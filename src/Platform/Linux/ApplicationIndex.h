#pragma once

#include "Core/IndexedApplication.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DesktopEntry;

// The installed applications: the desktop entries of the XDG applications folders, the user's
// folder first. An entry is listed when it is an application meant to be shown on this desktop
// (not NoDisplay or Hidden, OnlyShowIn/NotShowIn satisfied, its TryExec program present); a
// desktop-file id found in an earlier folder hides the same id further down, listed or not.
// Blocking file work: callers run it off the main thread.
namespace ApplicationIndex {

// The applications of `ApplicationLocation::applicationFolders()`, sorted by name.
QList<IndexedApplication> scan();
// The same over given folders (most important first), for a locale such as "ja_JP" and the
// desktops named in XDG_CURRENT_DESKTOP.
QList<IndexedApplication> scan(const QStringList& folders, const QString& localeName,
                               const QStringList& currentDesktops);

// The listed application with this desktop-file id, if any.
std::optional<IndexedApplication> find(const QString& bundleIdentifier);

// `Name[locale]` by the desktop-entry matching rules (ll_CC@mod, ll_CC, ll@mod, ll), else `Name`.
QString localizedName(const DesktopEntry& entry, const QString& localeName);
// The same for any localized key ("Comment", "GenericName").
QString localizedValue(const DesktopEntry& entry, const QString& key, const QString& localeName);

// The locale name and desktops of this session.
QString currentLocaleName();
QStringList currentDesktops();

} // namespace ApplicationIndex
