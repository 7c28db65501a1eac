#pragma once

#include <QString>

// A path as a person reads it: the home folder as "~", a path inside it as "~/…", any other path
// unchanged. A home of "/" or nothing shortens nothing.
namespace HomeRelativePath {
QString shown(const QString& path, const QString& homePath);
} // namespace HomeRelativePath
