#pragma once

#include "Models/WorkflowShortcutProfile.h"
#include "Models/WorkflowStep.h"

#include <QList>
#include <QString>

#include <optional>

// The built-in profiles of applications and web services, with the shortcut rows their vendors
// publish. Built once; callers get copies.
namespace WorkflowShortcutCatalog {

const QList<WorkflowShortcutProfile>& profiles();
std::optional<WorkflowShortcutProfile> profile(const QString& id);

// The built-in profiles that fit a step best, in catalog order: by the longest application alias
// found in an application path, or the longest web host an address's host is or ends in.
QList<WorkflowShortcutProfile> matching(WorkflowStep::Kind kind, const QString& value);

// An application's alias, name or location in the form every test of "is this the profile's
// application" compares: lower case, "-" and "_" read as blanks, so "notion-calendar" (a desktop
// file's name) and "Notion Calendar" both read "notion calendar".
QString applicationWords(const QString& text);
// Scores shared with user profiles: 0 means no fit.
qsizetype applicationScore(const WorkflowShortcutProfile& profile, const QString& path);
qsizetype webScore(const WorkflowShortcutProfile& profile, const QString& address);
// `webScore` of an address whose `hostOf` is `host`: for scoring one address against many profiles.
qsizetype webScoreOfHost(const WorkflowShortcutProfile& profile, const QString& host);
// The desktop-file id of an application location ("google-chrome" for ".../google-chrome.desktop"),
// lower-cased.
QString desktopEntryIdOf(const QString& path);
// The lower-cased host of an address template ("{query}" read as "test"); empty when it has none.
QString hostOf(const QString& address);

} // namespace WorkflowShortcutCatalog
