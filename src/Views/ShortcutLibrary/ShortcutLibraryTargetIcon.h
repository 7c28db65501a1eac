#pragma once

#include "Views/Shared/ColorScheme.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

// The square icon of an application or web service in the library: its image when there is one
// (an application's own icon, or an image file), else its symbol on a plate; web services get an
// outline and a globe badge.
namespace ShortcutLibraryTargetIcon {

// The icon of an application entry; a null icon when it has none.
using ApplicationIcon = std::function<QIcon(const QString& path)>;

// The image behind a path: nothing for a missing path, the application's icon for an application
// entry (".desktop", or ".app" in any case), else the image file read with a size limit.
std::optional<QImage> image(const std::optional<QString>& path, const ApplicationIcon& applicationIcon);

double cornerRadius(double side);
QPixmap render(const QString& symbol, const std::optional<QString>& path, bool isWeb, int side,
               ColorScheme scheme, const ApplicationIcon& applicationIcon, qreal devicePixelRatio = 1.0);

} // namespace ShortcutLibraryTargetIcon
