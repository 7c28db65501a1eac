#pragma once

#include <QString>
#include <QStringList>

// The user's exclusions of file search, one rule for the service and the backend.
namespace FileSearchExclusion {
// `~`, "." and ".." resolved, as plain text (nothing is read from the disk).
QString standardizedPath(const QString& path);
// An entry with a "/" excludes every path that begins with it ("~/" expanded; a plain text
// prefix, so "/a/b" also excludes "/a/bc"); an entry without one excludes every path through a
// folder or file of exactly that name.
bool isExcludedByFolder(const QString& standardizedPath, const QStringList& excludedPaths);
// Folder rule, then the extension rule (the text after the last dot of the last segment,
// compared lower-cased with each entry lower-cased and stripped of dots).
bool isExcluded(const QString& path, const QStringList& excludedPaths, const QStringList& excludedExtensions);
} // namespace FileSearchExclusion
