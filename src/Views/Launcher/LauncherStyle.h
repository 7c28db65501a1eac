#pragma once

#include "Views/Shared/ColorScheme.h"

#include <QColor>

// The launcher's own colours, beside the shared theme.
namespace LauncherStyle {
// Tint of everything inside the card: the pinned-item icon, the undo button.
QColor accent(ColorScheme scheme);
QColor cardBorder(ColorScheme scheme);
// The translucent backdrop under the canvas gradient (the desktop has no blur behind windows).
QColor backdrop(ColorScheme scheme);
qreal canvasGradientOpacity(ColorScheme scheme);
QColor footerBackground(ColorScheme scheme);
// Selected row and hovered buttons; its outline.
QColor highlightFill(ColorScheme scheme);
QColor highlightOutline(ColorScheme scheme);
QColor tagText(ColorScheme scheme);
QColor primaryText(ColorScheme scheme);
QColor secondaryText(ColorScheme scheme);
// The neutral capsule of a badge without a tint.
QColor quaternaryFill(ColorScheme scheme);
} // namespace LauncherStyle
