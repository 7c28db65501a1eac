/*
 * Sizes the settings window by shrinking fixed or remembered sizes to the screen.
 */
#include "Views/Settings/SettingsWindowLayout.h"

#include <algorithm>

namespace SettingsWindowLayout {

namespace {
QSize available(QSize visibleFrame)
{
    return {std::max(1, visibleFrame.width() - 48), std::max(1, visibleFrame.height() - 48)};
}
} // namespace

QSize contentSizeForPresentation(QSize restoredSize, QSize visibleFrame)
{
    // In a 1024 by 768 frame, a remembered 1300 by 900 becomes 976 by 700.
    return restoredSize.boundedTo(naturalContentSize).boundedTo(available(visibleFrame));
}

QSize minimumContentSize(QSize visibleFrame)
{
    return minimumContentSizeOnLargeScreens.boundedTo(available(visibleFrame));
}

} // namespace SettingsWindowLayout
