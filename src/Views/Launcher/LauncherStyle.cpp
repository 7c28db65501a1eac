/*
 * Turns a colour scheme into the launcher's colours and one opacity, holding no state, so a view
 * that caches what it painted must repaint when the scheme changes. In the pairs given to pick,
 * the light look comes first and the dark one second: primary text is near black in the first and
 * near white in the second.
 */
#include "Views/Launcher/LauncherStyle.h"

#include "Views/Shared/QuorlinVisualTheme.h"

namespace {

using ColorSchemes::pick;
using ColorSchemes::rgb;

} // namespace

namespace LauncherStyle {

QColor accent(ColorScheme scheme)
{
    return pick(scheme, rgb(0.27, 0.32, 0.40), rgb(0.79, 0.84, 0.91));
}

QColor cardBorder(ColorScheme scheme)
{
    return QuorlinVisualTheme::hairline(scheme);
}

QColor backdrop(ColorScheme scheme)
{
    return pick(scheme, rgb(0.97, 0.97, 0.98, 0.94), rgb(0.11, 0.115, 0.13, 0.94));
}

qreal canvasGradientOpacity(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? 0.56 : 0.38;
}

QColor footerBackground(ColorScheme scheme)
{
    return pick(scheme, rgb(1, 1, 1, 0.67), rgb(1, 1, 1, 0.065));
}

// The neutral pair the theme's secondary buttons are filled with.
QColor highlightFill(ColorScheme scheme)
{
    return QuorlinVisualTheme::secondaryButtonFill(scheme);
}

QColor highlightOutline(ColorScheme scheme)
{
    // The same theme hairline as cardBorder, so a change there shows in both.
    return QuorlinVisualTheme::hairline(scheme);
}

QColor tagText(ColorScheme scheme)
{
    return pick(scheme, rgb(0.8, 0.15, 0.4, 0.9), rgb(1.0, 0.47, 0.64, 0.9));
}

QColor primaryText(ColorScheme scheme)
{
    return pick(scheme, rgb(0, 0, 0, 0.88), rgb(1, 1, 1, 0.92));
}

QColor secondaryText(ColorScheme scheme)
{
    return pick(scheme, rgb(0, 0, 0, 0.5), rgb(1, 1, 1, 0.55));
}

QColor quaternaryFill(ColorScheme scheme)
{
    return pick(scheme, rgb(0, 0, 0, 0.05), rgb(1, 1, 1, 0.08));
}

} // namespace LauncherStyle
