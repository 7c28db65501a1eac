#include "Views/Dashboard/DashboardHeatMapView.h"

#include "Views/Dashboard/DashboardText.h"
#include "Views/Shared/ColorScheme.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

DashboardHeatMapView::DashboardHeatMapView(const UsageHeatMap& heatMap, AppLanguage language, int cellHeight,
                                           int spacing, QWidget* parent)
    : QWidget(parent), m_heatMap(heatMap), m_language(language), m_cellHeight(cellHeight), m_spacing(spacing)
{
    setObjectName(QStringLiteral("dashboard-heat-map"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int DashboardHeatMapView::labelWidth() const
{
    int widest = 0;
    for (int row = 0; row < 7; ++row) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(weekdayName(row, m_language)));
    }
    return widest + 10;
}

int DashboardHeatMapView::headerHeight() const
{
    return fontMetrics().height() + 4;
}

QSize DashboardHeatMapView::sizeHint() const
{
    return {labelWidth() + 24 * (22 + m_spacing), headerHeight() + 7 * (m_cellHeight + m_spacing)};
}

QSize DashboardHeatMapView::minimumSizeHint() const
{
    return {labelWidth() + 24 * (8 + m_spacing), sizeHint().height()};
}

QRect DashboardHeatMapView::cellRect(int row, int hour) const
{
    const double step = double(width() - labelWidth() + m_spacing) / 24.0;
    const int left = labelWidth() + int(std::floor(hour * step));
    const int right = labelWidth() + int(std::floor((hour + 1) * step)) - m_spacing;
    const int top = headerHeight() + row * (m_cellHeight + m_spacing);
    return QRect(left, top, std::max(1, right - left), m_cellHeight);
}

std::optional<std::pair<int, int>> DashboardHeatMapView::cellAt(const QPoint& point) const
{
    for (int row = 0; row < 7; ++row) {
        for (int hour = 0; hour < 24; ++hour) {
            if (cellRect(row, hour).contains(point)) {
                return std::pair{row, hour};
            }
        }
    }
    return std::nullopt;
}

QString DashboardHeatMapView::cellToolTip(int row, int hour) const
{
    return dashboardText(DashboardText::heatMapCell, m_language,
                         {weekdayName(row, m_language), QString::number(hour),
                          QLocale().toString(m_heatMap.cells[row][hour])});
}

bool DashboardHeatMapView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto cell = cellAt(help->pos())) {
            QToolTip::showText(help->globalPos(), cellToolTip(cell->first, cell->second), this,
                               cellRect(cell->first, cell->second));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void DashboardHeatMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
    const QColor text = palette().color(QPalette::PlaceholderText);
    const QColor accent = dark ? QColor(92, 156, 255) : QColor(10, 100, 230);
    const QColor empty = dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 14);
    const qint64 maximum = m_heatMap.maximum();

    painter.setPen(text);
    for (int hour = 0; hour < 24; hour += 3) {
        const QRect cell = cellRect(0, hour);
        painter.drawText(QRect(cell.left(), 0, 40, headerHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(hour));
    }
    for (int row = 0; row < 7; ++row) {
        const QRect first = cellRect(row, 0);
        painter.setPen(text);
        painter.drawText(QRect(0, first.top(), labelWidth() - 6, first.height()),
                         Qt::AlignRight | Qt::AlignVCenter, weekdayName(row, m_language));
        painter.setPen(Qt::NoPen);
        for (int hour = 0; hour < 24; ++hour) {
            const qint64 count = m_heatMap.cells[row][hour];
            QColor fill = empty;
            if (count > 0 && maximum > 0) {
                // Never fainter than a quarter, so a single use still shows.
                fill = accent;
                fill.setAlphaF(float(0.25 + 0.75 * double(count) / double(maximum)));
            }
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(cellRect(row, hour)), 3, 3);
        }
    }
}
