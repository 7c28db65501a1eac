#pragma once

#include <QApplication>

namespace DashboardMetrics {
// Sizes are given against a 13-point body text; the interface font may be larger or smaller.
inline qreal scaled(qreal points)
{
    return QApplication::font().pointSizeF() * points / 13.0;
}
} // namespace DashboardMetrics
