#pragma once

#include <QString>

// Names that become one folder or file name under a root of the program's.
namespace PathComponent {
// True for a name that stays one path component: not empty, no "/", "\" or NUL, not "." or "..",
// and no leading dot (no hidden or relative names).
bool isSafe(const QString& name);
// A folder name made from a title: separators and control characters become "_", leading dots
// go; `fallback` when nothing is left.
QString fromTitle(const QString& title, const QString& fallback);
// Whether `path`, with every link resolved, lies inside `root` (also resolved).
bool isInside(const QString& path, const QString& root);
} // namespace PathComponent
