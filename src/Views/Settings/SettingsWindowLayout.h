#pragma once

#include <QSize>

// The settings window's size rule: its natural size, never more than the screen leaves free.
namespace SettingsWindowLayout {
inline constexpr QSize naturalContentSize{1180, 700};
inline constexpr QSize minimumContentSizeOnLargeScreens{1160, 640};
// The remembered size, capped at the natural size and at the screen's free area less a 48-point
// margin; never below one point. The caps only shrink.
QSize contentSizeForPresentation(QSize restoredSize, QSize visibleFrame);
// The smallest size the user may drag the window to on that screen: the minimum, except on a
// screen too small for it, where the window must still fit (less the same margin).
QSize minimumContentSize(QSize visibleFrame);
} // namespace SettingsWindowLayout
