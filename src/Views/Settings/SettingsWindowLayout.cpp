#include "Views/Settings/SettingsWindowLayout.h"

#include <algorithm>

namespace SettingsWindowLayout {

QSize contentSizeForPresentation(QSize restoredSize, QSize visibleFrame)
{
    const int availableWidth = std::max(1, visibleFrame.width() - 48);
    const int availableHeight = std::max(1, visibleFrame.height() - 48);
    return {std::min({restoredSize.width(), naturalContentSize.width(), availableWidth}),
            std::min({restoredSize.height(), naturalContentSize.height(), availableHeight})};
}

} // namespace SettingsWindowLayout
