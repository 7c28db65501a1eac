#pragma once

#include <QString>
#include <QVariantMap>

// Values fixed when the program is built (CMake cache variables), in the shape of the
// information dictionary the rest of the program reads them from.
namespace BundleInfo {
QString shortVersion(); // "CFBundleShortVersionString"
QString buildNumber();  // "CFBundleVersion"
QString bundleIdentifier();
// Every key with its text value; product links left empty at build time are not in the map.
QVariantMap dictionary();
} // namespace BundleInfo
